#pragma once

#include <QString>

namespace ui {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

// Where message boxes go: modal boxes in the program, a recorder in tests.
class MessageBackend {
public:
    virtual ~MessageBackend() = default;
    virtual Answer show(const QString& text, const QString& caption, Icon icon, Buttons buttons) = 0;
};

// Replaces the backend (tests); nullptr restores the boxes. Returns the previous one.
MessageBackend* setMessageBackend(MessageBackend* backend);

Answer showMessage(const QString& text, const QString& caption, Icon icon, Buttons buttons);

// Whether a message box is open now (it waits for the user, events run meanwhile).
bool messageOpen();

// A refusal or error: error icon, OK button.
void showError(const QString& text, const QString& caption = QStringLiteral("Ошибка"));

// A question with Yes and No; true only on Yes.
bool ask(const QString& text, const QString& caption = QStringLiteral("Удаление"));

// The application's standard error box for an error that stopped an action.
void showApplicationError(const QString& text);

}  // namespace ui
