#pragma once

#include <QStringList>

// Creates the data module and opens its connection from the program's arguments. When the
// connection cannot be opened, shows "Подключение к БД отсутсвует!!!" and returns false.
bool ConnectDataModule(const QStringList& arguments);
