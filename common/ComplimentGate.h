#pragma once
// A spoken compliment starts at most once per gap (the make-up's and the
// dress-up's 1.5 s). The scene asks the gate before each line; a line that
// gets through closes it, and the gate opens itself again kGap seconds later
// on its owner's clock (the scene it is attached to).
//
//   gate_.attach(this);                       // in the scene's init
//   if (gate_.pass()) audio().playEffect(line);
namespace eng {
class Node;
}

class ComplimentGate {
public:
    static constexpr float kGap = 1.5f;  // seconds from one compliment to the next

    // The node whose scheduler times the reopening; the gate lives no longer than it.
    void attach(eng::Node* owner) { owner_ = owner; }

    bool isOpen() const { return open_; }
    // True when a compliment may start now; the gate closes behind it and
    // opens again kGap seconds later.
    bool pass();
    // Closed now and open kGap seconds from now, whatever it was: a line the
    // scene says without asking (a closing voice) keeps compliments off it too.
    void hold();
    // Open at once (a new visit); a reopening still to come is dropped.
    void open();

private:
    void closeFor(float seconds);
    eng::Node* owner_ = nullptr;
    bool open_ = true;
};
