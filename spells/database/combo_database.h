#pragma once
// The combo catalogue, loaded from "Database/ComboDatabase" on first use.
#include <memory>
#include <string>
#include <vector>

#include "spells/combos/combo.h"

namespace Arcwyn::Spells::database {

class ComboDatabase {
public:
    static ComboDatabase* Instance();
    static void Unload();  // tools and tests only
    static void SetInstance(std::unique_ptr<ComboDatabase> catalogue);  // tools and tests only
    static std::unique_ptr<ComboDatabase> FromJson(const std::string& text, std::string* error = nullptr);

    std::vector<std::unique_ptr<Combos::Combo>> combos;
};

}  // namespace Arcwyn::Spells::database
