#pragma once
// Resources that come after the program started (a browser fetches some of
// its packages while the first screens play): once new files are in the
// resources folder, what was built without them takes them up.
namespace eng {

// The running scene's sprites whose picture was missing load it, labels that
// lacked a font or glyphs render again, sounds that could not be loaded are
// tried again and the music asked for starts. The nodes are those under
// `root` (null: the running scene, the next one and those a transition
// holds). Returns how many nodes changed.
class Node;
int takeUpArrivedFiles(Node* root = nullptr);

}  // namespace eng
