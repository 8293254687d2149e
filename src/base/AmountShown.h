#pragma once

#include <QString>

// A price or a sum of money as the dialogs' displays show it: to four decimal places at most, in
// the office's number format (a decimal comma).
QString AmountShown(double amount);
