#pragma once

#include <QStringList>
#include <functional>

// Creates the data module and opens its connection from the program's arguments, then runs the
// next step of start-up (the login window's creation). When either fails, shows
// "Подключение к БД отсутсвует!!!" and returns false.
bool ConnectDataModule(const QStringList& arguments, const std::function<void()>& next = {});

// The office's language for calendars, standard texts, Qt's own dialogs and the numbers shown (a
// decimal comma): set first thing by the program once its application object exists, and by the
// tests so that they see what the office sees.
void UseOfficeLocale();
