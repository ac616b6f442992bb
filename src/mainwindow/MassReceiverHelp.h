#pragma once

#include <QString>

// The message of the mass tab's help button: how to separate the receivers of a mass SMS. Its lines end
// in "\n"; the last has none.
[[nodiscard]] QString massReceiverHelp();
