/*
 * Builds the spell catalogue from JSON and answers lookups over it. FromJson fills the five typed
 * lists through ReadList; ReadBase takes the shared fields and hands the built templates to Own,
 * so records hold plain pointers to objects the same catalogue keeps alive. Lookups by id, name
 * and gesture walk AllSpells, which flattens KindLists, so that order decides which of two equal
 * entries is found. An exception in any record discards the whole catalogue.
 */
#include "spells/database/spell_database.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "spells/database/catalogue_loader.h"
#include "spells/spell_template_builder.h"

namespace Arcwyn::Spells::database {

namespace {

// Fields every kind shares, and its two templates.
void ReadBase(const nlohmann::json& j, BaseSpells& spell, SpellDatabase& db) {
    // Id and name are required and throw when absent; the fields read with `value` fall back to a
    // default but still throw on a wrong type.
    spell.SetID(j.at("id").get<int32_t>());
    spell.SetSpellName(j.at("name").get<std::string>());
    spell.SetDesc(j.value("desc", std::string()));
    spell.SetCd(j.value("cd", 0.0f));
    spell.SetGestureName(j.value("gesture", std::string()));
    spell.SetCounterID(j.value("counterID", std::string()));
    spell.SetDmgType(ReadDamageType(j, "dmgType"));
    // Moves a template into the catalogue and returns its plain pointer. It is also passed to
    // BuildSpellTemplate, so that further templates made there can get the same owner.
    const KeepTemplate keep = [&db](std::unique_ptr<engine::GameObject> t) { return db.Own(std::move(t)); };
    // Needs the name set above: a spell named "Spark" gets an icon template named "Spark Icon".
    if (j.contains("icon")) spell.SetIcon(keep(BuildIconTemplate(spell.SpellName() + " Icon", j.at("icon"))));
    if (j.contains("prefab")) spell.SetSpellPrefab(keep(BuildSpellTemplate(spell.SpellName(), j.at("prefab"), keep)));
}

// Serves debuffs as well, since a Debuff can be passed as a Buff.
void ReadBuff(const nlohmann::json& j, Buff& buff, SpellDatabase& db) {
    ReadBase(j, buff, db);
    buff.SetProjetileSpeed(j.value("projetileSpeed", 0.0f));
    buff.SetBonusDmg(j.value("bonusDmg", 0.0f));
    buff.SetCdr(j.value("cdr", false));
    buff.SetDuration(j.value("duration", 0.0f));
}

template <class T, class ReadFn>
void ReadList(const nlohmann::json& root, const char* key, std::vector<std::unique_ptr<T>>& out, ReadFn read) {
    // An absent list is not an error; that kind stays empty.
    if (!root.contains(key)) return;
    for (const auto& entry : root.at(key)) {
        auto spell = std::make_unique<T>();
        read(entry, *spell);
        // Stored only after the read succeeded; if it throws, the unfinished record is freed.
        out.push_back(std::move(spell));
    }
}

// Gives borrowed pointers in record order. Each record has its own allocation, so the pointers
// survive growth of the vector but not removal of the record.
template <class Kind>
std::vector<BaseSpells*> Pointers(const std::vector<std::unique_ptr<Kind>>& records) {
    std::vector<BaseSpells*> out;
    out.reserve(records.size());
    for (const auto& r : records) out.push_back(r.get());
    return out;
}

}  // namespace

SpellDatabase* SpellDatabase::Instance() { return CachedOrLoaded<SpellDatabase>("Database/Spells"); }

void SpellDatabase::Unload() { CachedCatalogue<SpellDatabase>().reset(); }

// The catalogue cached before is destroyed with its records and templates. A null argument empties
// the cache, and the next Instance() loads the asset.
void SpellDatabase::SetInstance(std::unique_ptr<SpellDatabase> catalogue) {
    CachedCatalogue<SpellDatabase>() = std::move(catalogue);
}

std::unique_ptr<SpellDatabase> SpellDatabase::FromJson(const std::string& text, std::string* error) {
    return ParseCatalogue<SpellDatabase>(text, error, [](const nlohmann::json& root, SpellDatabase& db) {
        ReadList(root, "attackSpells", db.attackSpells, [&](const nlohmann::json& j, Attack& s) {
            ReadBase(j, s, db);
            s.SetDmg(j.value("dmg", 0.0f));
        });
        ReadList(root, "buffSpells", db.buffSpells, [&](const nlohmann::json& j, Buff& s) { ReadBuff(j, s, db); });
        ReadList(root, "debuffSpells", db.debuffSpells, [&](const nlohmann::json& j, Debuff& s) { ReadBuff(j, s, db); });
        ReadList(root, "dotSpells", db.dotSpells, [&](const nlohmann::json& j, Dot& s) {
            ReadBase(j, s, db);
            s.SetDmg(j.value("dmg", 0.0f));
            s.SetSec(j.value("sec", 0.0f));
        });
        ReadList(root, "healSpells", db.healSpells, [&](const nlohmann::json& j, Heal& s) {
            ReadBase(j, s, db);
            s.SetHealAmount(j.value("healAmount", 0.0f));
        });
    });
}

// Cast moves these lists into a fixed array of five and searches them in this order, so a new kind
// or a reordering affects it too.
std::vector<std::vector<BaseSpells*>> SpellDatabase::KindLists() const {
    return {Pointers(attackSpells), Pointers(buffSpells), Pointers(debuffSpells), Pointers(healSpells),
            Pointers(dotSpells)};
}

std::vector<BaseSpells*> SpellDatabase::AllSpells() const {
    std::vector<BaseSpells*> all;
    for (const auto& list : KindLists()) all.insert(all.end(), list.begin(), list.end());
    return all;
}

// Builds the flat list anew on each call and scans it, so the cost grows with the whole catalogue.
BaseSpells* SpellDatabase::FindSpellByID(int32_t id) const {
    for (BaseSpells* spell : AllSpells())
        if (spell->ID() == id) return spell;
    return nullptr;
}

BaseSpells* SpellDatabase::FindSpellByName(const std::string& name) const {
    for (BaseSpells* spell : AllSpells())
        if (spell->SpellName() == name) return spell;
    return nullptr;
}

BaseSpells* SpellDatabase::FindSpellByGesture(const std::string& gestureName) const {
    for (BaseSpells* spell : AllSpells())
        if (spell->GestureName() == gestureName) return spell;
    return nullptr;
}

std::vector<BaseSpells*> SpellDatabase::FindSpellsByDamageType(DamageTypes type) const {
    std::vector<BaseSpells*> found;
    for (const auto& s : attackSpells)
        if (s->DmgType() == type) found.push_back(s.get());
    for (const auto& s : dotSpells)
        if (s->DmgType() == type) found.push_back(s.get());
    return found;
}

BaseSpells* SpellDatabase::FindQuickestSpellByDamageType(DamageTypes type) const {
    BaseSpells* quickest = nullptr;
    // The strict comparison keeps the earlier spell on a tie: cooldowns 3, 1.5 and 1.5 give the
    // second.
    for (BaseSpells* s : FindSpellsByDamageType(type))
        if (!quickest || s->Cd() < quickest->Cd()) quickest = s;
    return quickest;
}

engine::GameObject* SpellDatabase::Own(std::unique_ptr<engine::GameObject> templateObject) {
    // The vector may reallocate, but that moves the owning pointers and not the objects, so
    // addresses returned earlier stay valid.
    templates_.push_back(std::move(templateObject));
    return templates_.back().get();
}

}  // namespace Arcwyn::Spells::database
