#include "engine/replay/world_digest.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// FNV-1a, 64 bits: the same digest on every platform, from the exact bits of every value.
class Fnv {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ULL;
    }
    template <class T>
    void Value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        Bytes(raw, sizeof(T));
    }
    void Text(const std::string& s) {
        Value(static_cast<uint64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    uint64_t hash() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void HashObject(Fnv& h, const GameObject& obj) {
    if (obj.destroyRequested()) return;
    h.Text(obj.name);
    h.Text(obj.tag);
    h.Value(obj.layer);
    h.Value(obj.activeSelf());
    const Transform& t = obj.transform();
    h.Value(t.localPosition());
    h.Value(t.localRotation());
    h.Value(t.localScale());
    for (const auto& c : obj.components()) {
        if (c->destroyRequested()) continue;
        if (const auto* text = dynamic_cast<const engine::Text*>(c.get())) h.Text(text->text);
        if (const auto* image = dynamic_cast<const Image*>(c.get())) h.Value(image->fillAmount());
    }
    h.Value(static_cast<uint64_t>(t.children().size()));
    for (const Transform* child : t.children()) HashObject(h, child->gameObject());
}

}  // namespace

std::string WorldDigest(const World& world) {
    Fnv h;
    const TimeState& time = world.time();
    h.Value(time.frameCount);
    h.Value(time.time);
    h.Value(time.timeScale);
    h.Value(Random::Save());
    for (const auto& root : world.roots())
        if (!root->survivesLoads()) HashObject(h, *root);
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h.hash()));
    return out;
}

}  // namespace engine
