#pragma once

#include <QString>

struct HttpFailure;

// What the user reads when a request got no answer: the program's own words for a time-out, a dropped
// connection, a broken or oversized answer and a bad address, the system's reason for the rest.
[[nodiscard]] QString NetworkFailureText(const HttpFailure& failure);
