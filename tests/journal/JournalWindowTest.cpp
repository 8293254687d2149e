/*
 * Checks the journal window from several sides. It checks the fixed layout, captions, menus and
 * grid columns. It checks how activation and date picking load the four shift lists and tick the
 * day-off box on weekends. It checks how a shift button is coloured when chosen, how marks are
 * coloured and sorted, and how sums are formatted. Colours are read through ui::controlColor and
 * the grid's cell styles, and compared with the two constants below or the platform's button-face
 * colour.
 */
#include "JournalFixture.h"
#include "platform/ui/ControlColor.h"

namespace {

// Green marks the chosen shift button and accepted marks; red marks the day-off box and marks that
// are not accepted.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// Builds "name=text" pairs, so a mismatch shows both the item and its caption.
QStringList captions(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        out << a->objectName() + "=" + a->text();
    return out;
}

}  // namespace

TEST_F(JournalTest, TheWindowItsControlsAndColumns)
{
    EXPECT_EQ(Form1->caption(), QString::fromUtf8("Табель"));
    EXPECT_EQ(Form1->width(), 1284);
    // The menu bar's height is left out, so 585 is the height below the menu.
    EXPECT_EQ(Form1->height() - Form1->MainMenu1->sizeHint().height(), 585);
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(Form1->minimumSize(), Form1->maximumSize());  // not resizable
    EXPECT_EQ(Form1->RadioButton1->text(), QString::fromUtf8("Смена №1"));
    EXPECT_EQ(Form1->RadioButton4->text(), QString::fromUtf8("Переработка"));
    EXPECT_TRUE(Form1->RadioButton1->isChecked());
    EXPECT_EQ(Form1->CBox1->text(), QString::fromUtf8("Выходной"));
    EXPECT_EQ(Form1->Button1->text(), QString::fromUtf8("Добавить"));
    EXPECT_EQ(Form1->Button2->text(), QString::fromUtf8("Изменить"));
    EXPECT_EQ(Form1->Button3->text(), QString::fromUtf8("Удалить"));
    EXPECT_EQ(Form1->Button8->text(), QString::fromUtf8("Обновить"));
    EXPECT_EQ(Form1->Button5->text(), QString::fromUtf8("Ср.сд./хоз. работы"));
    EXPECT_EQ(Form1->Button4->text(), QString::fromUtf8("Выход"));
    // Button4, the exit button, is also the one the cancel key triggers.
    EXPECT_EQ(Form1->cancelButton(), Form1->Button4);
    EXPECT_EQ(captions(Form1->PopupMenu1->actions()), QStringList{QString::fromUtf8("N21=Копия")});
    EXPECT_TRUE(Form1->DBGrid2->isReadOnly());

    struct Column {
        const char* field;
        const char* title;
        int width;
        Qt::Alignment alignment;
    };
    const Column expected[] = {
        {"fio", "Фамилия И.О.", 250, Qt::AlignLeft}, {"marka", "Марка изделия", 260, Qt::AlignLeft},
        {"vid", "Операция", 155, Qt::AlignLeft},     {"nmn", "Вид", 157, Qt::AlignLeft},
        {"color", "Цвет", 64, Qt::AlignHCenter},     {"time", "Часы", 64, Qt::AlignRight},
        {"kol_vo", "Кол-во", 57, Qt::AlignRight},    {"brak", "Брак", 49, Qt::AlignRight},
        {"summa", "Итого (р.)", 78, Qt::AlignRight}, {"prize", "Премия (%)", 64, Qt::AlignRight},
        {"ok", "OK", 37, Qt::AlignHCenter},          {"vvod", "Заведен", 72, Qt::AlignHCenter},
    };
    const auto& columns = Form1->DBGrid2->columns();
    ASSERT_EQ(columns.size(), std::size(expected));
    for (int i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(expected[i].field);
        EXPECT_EQ(columns[i].field, expected[i].field);
        EXPECT_EQ(columns[i].title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(columns[i].width, expected[i].width);
        // The declared width is checked for every column, the rendered width only for columns on
        // screen.
        if (!Form1->DBGrid2->isColumnHidden(i)) {
            EXPECT_EQ(Form1->DBGrid2->columnWidth(i), expected[i].width);
        }
        EXPECT_EQ(columns[i].alignment, expected[i].alignment);
        EXPECT_EQ(columns[i].titleAlignment, Qt::AlignHCenter);
        EXPECT_TRUE(columns[i].titleBold);
        // prize is the only hidden column.
        EXPECT_EQ(Form1->DBGrid2->isColumnHidden(i), QString(expected[i].field) == "prize");
    }

    EXPECT_EQ(captions(Form1->MainMenu1->actions()),
              (QStringList{"N2=Справочники", "N11=Табель", "N7=Отчеты", "N5=Выход", "N12=Импорт"}));
    // The import item exists in the menu but is not visible.
    EXPECT_FALSE(Form1->MenuItem("N12")->isVisible());
    EXPECT_EQ(captions(Form1->MenuItem("N2")->menu<QMenu*>()->actions()),
              (QStringList{"N1=Рабочие", "N3=Изделия", "N4=Цены", "N6=Операции", "N8=Ном. группы"}));
    EXPECT_EQ(captions(Form1->MenuItem("N11")->menu<QMenu*>()->actions()),
              (QStringList{"N9=Табель сделка", "N13=Табель по сменам", "N14=Табель хоз. работ",
                           "N15=Табель ср. сдельная", "N17=Общий табель"}));
    EXPECT_EQ(captions(Form1->MenuItem("N15")->menu<QMenu*>()->actions()),
              (QStringList{"N18=По людям", "N19=По номенклатуре"}));
    EXPECT_EQ(captions(Form1->MenuItem("N7")->menu<QMenu*>()->actions()), (QStringList{"N10=Сводные отчеты"}));
}

TEST_F(JournalTest, ActivationOpensTodayOnShiftOne)
{
    const QDate today = QDate::currentDate();
    addRecord(today, 1, 1, 10, 20, 8);
    addRecord(today, 2, 2, 10, 20, 8);
    addRecord(kTuesday, 1, 3, 10, 20, 8);
    // Saturday and Sunday are the last two days of Qt's week, so this is true exactly on a
    // weekend.
    const bool weekend = today.dayOfWeek() >= Qt::Saturday;
    inJournal("6283", [&] {
        EXPECT_EQ(Form1->DateT->date(), today);
        EXPECT_EQ(Form1->CBox1->isChecked(), weekend);
        // Activation opens all four shift queries, unfiltered, each with today's date as its
        // parameter.
        for (int shift = 1; shift <= 4; ++shift) {
            db::Query& q = DataModule6->ShiftQuery(shift);
            EXPECT_TRUE(q.active());
            EXPECT_FALSE(q.filtered());
            EXPECT_EQ(q.param("data").value().toDate(), today);
        }
        EXPECT_EQ(Form1->DBGrid2->dataset(), &DataModule6->Smena1);
        ASSERT_EQ(rowCount(), 1);
        EXPECT_EQ(cell(0, "fio"), QString::fromUtf8("Белов Д.С."));
        // Today's shift-2 record shows that the other lists are loaded too, not only the one on
        // screen.
        EXPECT_EQ(DataModule6->Smena2.recordCount(), 1);

        // A day off ticked by hand on a weekday survives a trip to another window, while the
        // date goes back to today.
        pickDate(kTuesday);
        EXPECT_FALSE(Form1->CBox1->isChecked());
        EXPECT_EQ(cell(0, "fio"), QString::fromUtf8("Алексеев А.В."));
        Form1->CBox1->setChecked(true);
        // Showing and closing another modal form reactivates the journal.
        ui::Form other;
        other.setObjectName("other");
        modal->expectAndClose(&other);
        other.ShowModal();
        // The date goes back to today and the list with it, but the day-off tick set by hand is
        // kept.
        EXPECT_EQ(Form1->DateT->date(), today);
        EXPECT_TRUE(Form1->CBox1->isChecked());
        EXPECT_EQ(cell(0, "fio"), QString::fromUtf8("Белов Д.С."));
    });
}

TEST_F(JournalTest, PickingADateReloadsTheListsAndMarksWeekends)
{
    addRecord(kSaturday, 1, 1, 10, 20, 8);
    addRecord(kSaturday, 3, 2, 10, 20, 4);
    struct Case {
        QDate date;
        bool dayOff;
        int shiftOneRows;
    };
    // Alternating weekend and weekday checks that the box is both set and cleared. Saturday's
    // records are in shifts 1 and 3.
    const Case cases[] = {{kSaturday, true, 1}, {kTuesday, false, 0}, {kSunday, true, 0}, {kTuesday, false, 0}};
    inJournal("6283", [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.date.toString().toStdString());
            pickDate(c.date);
            EXPECT_EQ(Form1->CBox1->isChecked(), c.dayOff);
            // Unticked, the box goes back to the platform's button colour.
            EXPECT_EQ(ui::controlColor(Form1->CBox1), c.dayOff ? kRed : ui::buttonFaceColor());
            EXPECT_EQ(Form1->CBox1->font().bold(), c.dayOff);
            EXPECT_EQ(DataModule6->Smena1.recordCount(), c.shiftOneRows);
            EXPECT_EQ(DataModule6->Smena3.recordCount(), c.date == kSaturday ? 1 : 0);
            EXPECT_EQ(Form1->DateT->date(), c.date);
        }
    });
}

TEST_F(JournalTest, ChoosingAShiftShowsItsListAndColoursItsButton)
{
    addRecord(kTuesday, 4, 2, 10, 20, 2);
    inJournal("6283", [&] {
        pickDate(kTuesday);
        QRadioButton* radios[] = {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3, Form1->RadioButton4};
        // Clicked in this order, each button is chosen after a different one, and only shift 4 has
        // a record.
        for (int shift : {3, 4, 2, 1}) {
            SCOPED_TRACE(shift);
            QTest::mouseClick(radios[shift - 1], Qt::LeftButton);
            EXPECT_EQ(Form1->CurShift, shift);
            EXPECT_EQ(Form1->DBGrid2->dataset(), &DataModule6->ShiftQuery(shift));
            EXPECT_EQ(rowCount(), shift == 4 ? 1 : 0);
            for (int i = 0; i < 4; ++i) {
                const bool chosen = i + 1 == shift;
                // Only the chosen button is green and bold; the others go back to normal.
                EXPECT_EQ(ui::controlColor(radios[i]), chosen ? kGreen : ui::buttonFaceColor()) << i + 1;
                EXPECT_EQ(radios[i]->font().bold(), chosen) << i + 1;
            }
        }
    });
}

TEST_F(JournalTest, MarksAreDrawnGreenWhenAcceptedAndRedOtherwise)
{
    addRecord(kTuesday, 2, 3, 10, 20, 1, "ok");
    addRecord(kTuesday, 2, 1, 10, 20, 1, "да");
    addRecord(kTuesday, 2, 2, 10, 20, 1, "no");
    inJournal("6283", [&] {
        pickDate(kTuesday);
        Form1->RadioButton2->setChecked(true);
        db->exec("update accounts_dep.smena set ok='x' where w_id=2");
        // Worker 2's mark was changed behind the journal, and the reload makes it show.
        Form1->Button8->click();  // "Обновить" shows what another copy wrote
        const int ok = Form1->DBGrid2->columnOfField("ok");
        const int fio = Form1->DBGrid2->columnOfField("fio");
        // Rows sort by name, which puts workers 3, 1 and 2 in that order, with marks "ok", "да"
        // and "x".
        const QColor expected[] = {kGreen, kGreen, kRed};  // Алексеев ok, Белов да, Жуков x
        ASSERT_EQ(rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(Form1->DBGrid2->cellStyle(row, ok).textColor, expected[row]) << row;
            EXPECT_TRUE(Form1->DBGrid2->cellStyle(row, ok).font.bold());
            EXPECT_FALSE(Form1->DBGrid2->cellStyle(row, fio).font.bold());
            EXPECT_FALSE(Form1->DBGrid2->cellStyle(row, fio).textColor.isValid());
        }
        EXPECT_EQ(cell(2, "ok"), "x ");  // the mark is two characters wide

        // On the selected row the marks keep their colours as they are painted.
        Form1->DBGrid2->resize(1200, 200);
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            selectRow(row);
            const QImage painted = Form1->DBGrid2->viewport()->grab().toImage();
            const QRect mark = Form1->DBGrid2->visualRect(Form1->DBGrid2->model().index(row, ok));
            // Counts pixels of the expected colour inside the mark's cell; any such pixel shows
            // the selection highlight did not cover it.
            int inColour = 0;
            for (int y = mark.top(); y <= mark.bottom(); ++y)
                for (int x = mark.left(); x <= mark.right(); ++x)
                    inColour += QColor(painted.pixel(x, y)) == expected[row];
            EXPECT_GT(inColour, 0);
        }
    });
}

TEST_F(JournalTest, MoneyIsShownWithTheOfficesDecimalComma)
{
    // Priced 2.5 a piece: 3 pieces, and 9 with 2 rejects.
    const int three = addRecord(kTuesday, 1, 1, 10, 20, 1);
    const int nine = addRecord(kTuesday, 1, 2, 10, 20, 1);
    db->exec(QStringLiteral("update accounts_dep.smena set kol_vo=3 where id=%1").arg(three));
    db->exec(QStringLiteral("update accounts_dep.smena set kol_vo=9, brak=2, cena=2.125 where id=%1").arg(nine));
    inJournal("6283", [&] {
        pickDate(kTuesday);
        ASSERT_EQ(rowCount(), 2);
        // 3 × 2.5 = 7.5, shown with a comma.
        EXPECT_EQ(cell(0, "summa"), "7,5");
        // The sum counts good pieces only: (9 − 2) × 2.125 = 14.875, which shows as 14,88.
        EXPECT_EQ(cell(1, "summa"), "14,88");  // rounded to kopecks
        EXPECT_EQ(cell(1, "kol_vo"), "9");
    });
}

TEST_F(JournalTest, ListsSkipUnmarkedRecordsAndSortByShift)
{
    // Shift 1 by name, product, operation; shifts 2 to 4 by name.
    addRecord(kTuesday, 1, 1, 11, 21, 1);
    addRecord(kTuesday, 1, 1, 10, 22, 1);
    addRecord(kTuesday, 1, 1, 10, 20, 1);
    addRecord(kTuesday, 1, 3, 11, 21, 1);
    // Worker 2 has no shift-one record listed, so shift one shows four rows.
    addRecord(kTuesday, 1, 2, 10, 20, 1, nullptr);  // no mark: never listed
    // Inserted as workers 2, 3 and 1, but listed by name.
    addRecord(kTuesday, 2, 2, 10, 20, 1);
    addRecord(kTuesday, 2, 3, 10, 20, 1);
    addRecord(kTuesday, 2, 1, 10, 20, 1);
    inJournal("6283", [&] {
        pickDate(kTuesday);
        QStringList shiftOne;
        for (int row = 0; row < rowCount(); ++row)
            shiftOne << cell(row, "fio") + " " + cell(row, "marka") + " " + cell(row, "vid");
        EXPECT_EQ(shiftOne,
                  (QStringList{"Алексеев А.В. КР-102 Резка", "Белов Д.С. КР-101 Гибка", "Белов Д.С. КР-101 Резка",
                               "Белов Д.С. КР-102 Резка"}));
        Form1->RadioButton2->setChecked(true);
        QStringList shiftTwo;
        for (int row = 0; row < rowCount(); ++row)
            shiftTwo << cell(row, "fio");
        EXPECT_EQ(shiftTwo, (QStringList{"Алексеев А.В.", "Белов Д.С.", "Жуков Р.Г."}));
    });
}
