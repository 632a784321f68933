#pragma once
// A combo: three spell ids cast quickly in this order fire the combo's cast list.
#include <cstdint>
#include <string>
#include <vector>

namespace Arcwyn::Spells::Combos {

class Combo {
public:
    const std::string& ComboName() const { return comboName; }
    void SetComboName(std::string v) { comboName = std::move(v); }
    const std::string& ComboDesc() const { return comboDesc; }
    void SetComboDesc(std::string v) { comboDesc = std::move(v); }
    const std::vector<int32_t>& ComboChain() const { return comboChain; }
    void SetComboChain(std::vector<int32_t> v) { comboChain = std::move(v); }
    const std::vector<int32_t>& CastList() const { return castList; }
    void SetCastList(std::vector<int32_t> v) { castList = std::move(v); }

private:
    std::string comboName;
    std::string comboDesc;
    std::vector<int32_t> comboChain;
    std::vector<int32_t> castList;
};

}  // namespace Arcwyn::Spells::Combos
