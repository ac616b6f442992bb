#pragma once

#include <QString>

// The message text as the value of the query key "text": the UTF-8 bytes percent-encoded, then the German
// umlauts, ß, ´, § and € as single-byte Windows-1252 escapes, the underscore as %5F and the plus sign's
// escape in upper case. The gateway reads this mixture of the two code pages. Line ends must already be
// carriage returns.
[[nodiscard]] QString EncodeGatewayText(const QString& text);
