#pragma once

#include "ReportPeriod.h"
#include "base/LoginRole.h"
#include "platform/data/Query.h"
#include "platform/ui/Form.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class SummaryReportForm;

namespace ui {
class RadioGroup;
}

// "Отчеты (8)": the summary reports of a period — the worker report, the product report and their
// detailed forms, printed through the report forms TForm16, TForm17, TForm20, TForm21 — and the
// product export to a spreadsheet. A product kind chosen in "Вид продукции" filters the lines of
// each. Opened modally from the journal's menu "Сводные отчеты" on the previous month.
class TForm18 : public ui::Form {
    Q_OBJECT
public:
    explicit TForm18(QWidget* parent = nullptr);

    // The items of "Вид продукции".
    static constexpr int AllKinds = 0;
    static constexpr int FinishedProducts = 1;
    static constexpr int Blanks = 2;

    // The opening from the journal: the period the whole month before the day's, the window shown
    // modally. The product kind stays as last chosen.
    int ShowForDate(const QDate& today);

    // The login's role: the supervisor and the finished-products viewer lose the reports by worker
    // and by product and the export; the finished-products viewer sees finished products only.
    void ApplyRole(LoginRole role);

    // The period of the pickers: whole days, the end day excluded.
    ReportPeriod Period() const;

    // Handlers.
    void Button1Click();  // "Детальный отчет по рабочим"
    void Button2Click();  // "Отчет по продукции"
    void Button3Click();  // "Детальный отчет по продукции"
    void Button4Click();  // "Отчет по рабочим"
    void Button5Click();  // "Выход"
    void Button6Click();  // "Excel (k из N)": the product export

    ui::RadioGroup* RadioGroup1 = nullptr;  // "Вид продукции"
    QGroupBox* GroupBox1 = nullptr;         // "Период отбора"
    QLabel* Label1 = nullptr;
    QDateEdit* DTPicker1 = nullptr;  // the first day
    QLabel* Label2 = nullptr;
    QDateEdit* DTPicker2 = nullptr;  // the end day, not included
    QPushButton* Button4 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button5 = nullptr;

    // The product export's query.
    db::Query XLS_Rep;

private:
    void BuildLayout();
    // The chosen product kind as the dataset's filter.
    void ApplyProductKind(db::Dataset& data) const;
    // A report of the period: its query opened, the title set, the pages prepared and previewed,
    // the query closed again.
    void ShowReport(SummaryReportForm& form, const QString& title);
    void WriteExportRow(int row);
};

// The filter of a product kind of "Вид продукции" on a dataset's naimen; empty for "Все".
QString ProductKindFilter(int itemIndex);

// An operation as the product export shows it: the kind's name with the colour — " (грунт)" for
// 1, " (цвет: N)" for a colour number above 1, nothing else for none.
QString ExportOperationText(const QString& vid, int color);

// A product kind as the export shows it: "Готовая продукция" for 0, "Заготовки" for any other.
QString ProductKindText(int naimen);

extern TForm18* Form18;
