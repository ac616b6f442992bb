/*
 * Defines the constructor and destructor of the abstract notifier base out of line.
 */
#include "platform/Notifier.h"

Notifier::Notifier(QObject* parent) : QObject(parent) {}

Notifier::~Notifier() = default;
