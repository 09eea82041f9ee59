/*
 * Hands out ids made of a slot index and a generation, so that an old id cannot reach a newer
 * object in the same slot. Construction takes a freed slot or grows the table, and destruction
 * gives the slot back.
 */
#include "engine/core/object.h"

namespace eng {
namespace {
struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
    std::vector<uint32_t> free;
    size_t live = 0;
};
Table& T() {
    static Table t;
    return t;
}
ObjectId Register(Object* o) {
    Table& t = T();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].ptr = o;
    ++t.live;
    return {index, t.slots[index].generation};
}
}  // namespace

Object::Object() : id_(Register(this)) {}
Object::Object(const Object&) : id_(Register(this)) {}

Object::~Object() {
    Table& t = T();
    Slot& s = t.slots[id_.index];
    s.ptr = nullptr;
    // Ids issued earlier stop matching: after {3, 1} dies, slot 3 is reissued as {3, 2} and Lookup
    // of {3, 1} returns null.
    ++s.generation;
    t.free.push_back(id_.index);
    --t.live;
}

Object* Object::Lookup(ObjectId id) {
    Table& t = T();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.ptr : nullptr;
}

size_t Object::LiveCount() {
    return T().live;
}

}  // namespace eng
