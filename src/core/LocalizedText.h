#pragma once

#include <QString>

// The localized text for a key, or the built-in default where no installed translation carries the
// key. Looked up at every call: nothing is cached.
[[nodiscard]] QString localizedText(const char* key, const QString& defaultText);
