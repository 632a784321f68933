/*
 * Gathers compile-time strings and one integer in a struct that serves only as a scope, so the
 * members are used without an instance.
 */
#pragma once
// Names of the scene objects the game looks up, and the enemy layer.
#include <cstdint>

namespace Arcwyn::Constant {

// Static constexpr members are implicitly inline, so the header can be included in many source
// files without separate definitions.
struct Constants {
    // These are plain pointers: comparing two with == compares addresses, so compare the text
    // through std::string or std::string_view.
    static constexpr const char* HP_BAR = "Bar";
    static constexpr const char* M_HP_BAR_TEXT = "Values";
    static constexpr const char* SCORE = "Score";
    static constexpr const char* MESSAGE = "Message";
    static constexpr const char* SPELL_NAME = "Spellname";
    static constexpr const char* AI_MESSAGE = "AIText";
    // Spaces, underscores and capitals differ from name to name and are part of the text.
    static constexpr const char* WINDOW = "Character Window";
    static constexpr const char* E_HP_BAR = "einner";
    static constexpr const char* SKILL_ICON = "Skill_Icon";
    static constexpr const char* SKILL_NAME = "SkillName";
    static constexpr const char* SKILL_DESC = "Skill description";
    static constexpr const char* CD = "CD";
    static constexpr const char* DMG_TYPE = "dmgtype";
    static constexpr const char* GESTURE = "Gesture";
    static constexpr const char* ERROR_TEXT = "errortext";
    static constexpr const char* TIMER = "Timer";
    static constexpr const char* E_HP_BAR_TEXT = "nmyhpt";
    static constexpr const char* MY_HP_TEXT = "myHpText";
    static constexpr const char* E_HP_TEXT = "EHp";
    static constexpr const char* MY_CD_CONTAINER = "mycdcontainer";
    static constexpr int32_t LAYER_ENEMY = 10;
};

}  // namespace Arcwyn::Constant
