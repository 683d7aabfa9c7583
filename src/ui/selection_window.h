#pragma once

#include "discovery/interfaces.h"

#include <QList>
#include <QString>

class QWidget;

// "en0 - 192.168.1.37 (Subnet Mask: 255.255.255.0)"
QString option_text(const InterfaceEntry &entry);

// Lets the user pick one of the entries in the selection window. Returns the
// chosen entry of the list, or nullptr when the window was closed instead.
const InterfaceEntry *select_interface(const QList<InterfaceEntry> &interfaces, QWidget *root);
