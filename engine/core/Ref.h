#pragma once
// Intrusive reference counting for engine objects.
//
// A freshly constructed object has one reference owned by whoever created it.
// `autorelease()` hands that reference to the frame's release pool, which drops
// it at the end of the frame; anything that wants to keep the object must
// `retain()` it first (adding a node as a child does so).
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refs_; }
    void release();
    Ref* autorelease();
    uint32_t referenceCount() const { return refs_; }

private:
    uint32_t refs_ = 1;
};

// The pool of autoreleased objects; drained once per frame by the director
// (and by tests that create objects outside a frame loop).
class ReleasePool {
public:
    static ReleasePool& instance();
    void add(Ref* r) { objects_.push_back(r); }
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Owning smart pointer for Ref objects (retains on copy, releases on reset).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { if (p_) { p_->release(); p_ = nullptr; } }

private:
    T* p_ = nullptr;
};

// Helper for create() factories: construct, init, autorelease; null on failed init.
template <class T, class... Args>
T* createAuto(Args&&... args) {
    T* obj = new T();
    if (obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace eng
