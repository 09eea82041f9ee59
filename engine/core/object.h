#pragma once
// Every scene object and component is an Object with an id in a global slot table.
// Ref<T> holds only the id, so it reads as empty once the object has been destroyed:
// nothing keeps a destroyed object alive, and no reference counting is involved.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct ObjectId {
    uint32_t index = 0;  // 0 is never used: a default id is empty
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class Object {
  public:
    Object();
    Object(const Object&);  // a copy is a new object with a new id
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId Id() const { return id_; }
    // True from Destroy() on, even though the object lives until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    static Object* Lookup(ObjectId id);
    static size_t LiveCount();

  protected:
    bool destroyRequested_ = false;

  private:
    ObjectId id_;
};

// A weak handle. Usage: Ref<Image> img = obj->GetComponent<Image>(); if (auto* p = img.Get()) ...
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->Id() : ObjectId{}) {}  // NOLINT
    T* Get() const { return id_ ? static_cast<T*>(Object::Lookup(id_)) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    void Reset() { id_ = {}; }
    ObjectId Id() const { return id_; }

  private:
    ObjectId id_;
};

}  // namespace eng
