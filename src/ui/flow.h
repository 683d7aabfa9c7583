#pragma once

#include "discovery_seams.h"

class QWidget;

// The whole run: greeting, choice of address, confirmation, scan, report.
// Every window is owned by root, which is never shown. Returns the exit
// status: 0 on each of the program's own ways out, non-zero after an error.
int main_flow(QWidget *root, const DiscoverySeams &discovery);
