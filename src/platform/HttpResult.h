#pragma once

#include "platform/HttpAnswer.h"
#include "platform/HttpFailure.h"

#include <optional>

// The outcome of a synchronous request: an answer or a failure.
struct HttpResult
{
    HttpAnswer answer;
    std::optional<HttpFailure> failure;

    [[nodiscard]] bool ok() const { return !failure.has_value(); }
};
