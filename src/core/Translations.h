#pragma once

#include "core/TranslationTable.h"

#include <QString>

#include <span>

// The named, localizable texts of the user interface, one function per entry of KVELTA_TRANSLATION_TABLE
// (core/TranslationTable.h), e.g. Translations::winMainBtnSend(). Each function looks its text up anew under the
// key "Translations." and its name and falls back to the built-in default. Inside a text a carriage return is
// the line end and a tab separates the cells of a list row.
namespace Translations {

#define KVELTA_DECLARE_TRANSLATION(name, ...) [[nodiscard]] QString name();
KVELTA_TRANSLATION_TABLE(KVELTA_DECLARE_TRANSLATION, KVELTA_DECLARE_TRANSLATION)
#undef KVELTA_DECLARE_TRANSLATION

// One entry of the table, for code that walks all of it.
struct Entry
{
    const char* name;
    const char* key;
    // The built-in default, as the function returns it where no translation carries the key.
    QString (*defaultText)();
    // The entry's function.
    QString (*text)();
};

// Every entry, in the order of the table.
[[nodiscard]] std::span<const Entry> all();

} // namespace Translations
