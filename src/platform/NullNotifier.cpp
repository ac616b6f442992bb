/*
 * Holds the empty notify(): title and description are dropped without effect.
 */
#include "platform/NullNotifier.h"

NullNotifier::~NullNotifier() = default;

void NullNotifier::notify(const QString&, const QString&) {}
