#pragma once
// A spoken compliment starts at most once per gap (the make-up's and the
// dress-up's 1.5 s): the scene asks the gate before each line; a line that
// gets through closes it, and the scene's own timer (setTrueAppritiationSound)
// opens it again kGap seconds later.
class ComplimentGate {
public:
    static constexpr float kGap = 1.5f;  // seconds from one compliment to the next

    bool isOpen() const { return open_; }
    // True when a compliment may start now, and the gate is closed behind it.
    bool pass() {
        if (!open_) return false;
        open_ = false;
        return true;
    }
    void close() { open_ = false; }
    void open() { open_ = true; }

private:
    bool open_ = true;
};
