#pragma once

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include "ui/message_boxes.h"

#include <functional>

// Plays a user against the real windows: it watches every window that shows
// or hides, and acts on windows by their titles, one step after another. A
// box is known by the title it carries, which macOS does not show in its
// title bar; every box must be Qt's own, with its title and text where
// this system shows them.
//
// A step is "Title: action", acted on once a window of that title is up:
//   ok           presses OK on a message box
//   press Text   clicks the push button labelled Text
//   choose N     shows option N of the drop-down list
//   close        closes the window as its title bar's close control does
//   quit         sends the Quit event, as Cmd+Q, the Dock and log-out do
//   release      calls on_release
//   until        waits, without holding up the program, until until() is true
// or "*: release", which calls on_release at once.
//
// A step not taken within STEP_DEADLINE (its window never came) ends the
// run with Quit, and failure() then names the step and the windows that
// were up instead.
class ScriptedUser : public QObject {
public:
    // A window as it was shown, and what a screen reader was told of it.
    struct Window {
        QString title;
        QSize size;
        QPoint position;
        bool resizable;
        QAccessible::Role role;
        QString accessible_name;
    };

    // A box as it stood when OK was pressed: where, frame included and not,
    // whether its OK button showed, whether every line of its text area
    // (the long report's) shows whole across, with no scrolling sideways, and
    // what a screen reader was told of it.
    struct BoxAtOk {
        QRect frame;
        QRect geometry;
        bool ok_shown;
        bool lines_whole_across;
        QAccessible::Role role;
        QString accessible_name;
    };

    // What the user saw, in order: "show: Title", "hide: Title", "label: ...",
    // "options: a | b (shown: 0)", "box: Information | Title | text", with
    // " | buttons: A | B" for a box with buttons other than OK alone,
    // " | area: ..." for a text area in the box and " | then: ..." for the
    // text below it.
    QStringList log;
    QList<Window> windows;
    QList<BoxAtOk> boxes_at_ok;
    // "Box: Window" for each other window of the program that was on the
    // screen as a box showed.
    QStringList beside_boxes;
    std::function<void()> on_release;
    std::function<bool()> until;

    // Not a time that a step takes, which a busy machine stretches, but the
    // bound that names a step that never comes: half the UI tests' CTest
    // limit (120 s), so that failure() says which before CTest ends the test.
    static constexpr qint64 STEP_DEADLINE_MS = 60'000;

    explicit ScriptedUser(QStringList steps) : steps_(std::move(steps))
    {
        qApp->installEventFilter(this);
        connect(&timer_, &QTimer::timeout, this, &ScriptedUser::act);
        timer_.start(5);
        step_time_.start();
    }

    ~ScriptedUser() override { qApp->removeEventFilter(this); }

    QStringList steps_left() const { return steps_; }
    QString failure() const { return failure_; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(object);
        // A box laid out to be measured is never on the screen.
        if (!widget || !widget->isWindow() || widget->testAttribute(Qt::WA_DontShowOnScreen))
            return false;
        if (event->type() == QEvent::Show)
            record_shown(widget);
        else if (event->type() == QEvent::Hide)
            log << QStringLiteral("hide: ") + title_of(widget);
        return false;
    }

private:
    static QString title_of(const QWidget *window)
    {
        const QVariant title = window->property(BOX_TITLE_PROPERTY);
        return title.isValid() ? title.toString() : window->windowTitle();
    }

    static QAccessible::Role role_of(QWidget *widget)
    {
        return QAccessible::queryAccessibleInterface(widget)->role();
    }

    static QString accessible_name_of(QWidget *widget)
    {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    }

    void record_shown(QWidget *window)
    {
        if (window->property(BOX_TITLE_PROPERTY).isValid()) {
            for (const QWidget *other : QApplication::topLevelWidgets()) {
                if (other != window && other->isVisible())
                    beside_boxes << title_of(window) + QStringLiteral(": ") + title_of(other);
            }
        }
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            const QString kind = box->icon() == QMessageBox::Critical      ? QStringLiteral("Critical")
                                 : box->icon() == QMessageBox::Information ? QStringLiteral("Information")
                                                                           : QStringLiteral("Other");
            const QString title = title_of(box), text = box->property(BOX_TEXT_PROPERTY).toString();
            QString shown = QStringLiteral("box: %1 | %2 | %3").arg(kind, title, text);
            QStringList buttons;
            for (const QAbstractButton *button : box->buttons())
                buttons << button->text();
            if (buttons != QStringList{box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->text() : QString()})
                shown += QStringLiteral(" | buttons: ") + buttons.join(QStringLiteral(" | "));
            log << shown;
            bool own = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
            own = own && box->testOption(QMessageBox::Option::DontUseNativeDialog);
#endif
            const BoxTexts expected = box_texts(this_systems_box_titles(), title, text);
            if (!own)
                fail(QStringLiteral("the box \"%1\" may be the system's native one").arg(title));
            else if (box->windowTitle() != expected.window_title || box->text() != expected.text ||
                     box->informativeText() != expected.informative_text)
                fail(QStringLiteral("the box \"%1\" shows \"%2\" | \"%3\" | \"%4\"")
                         .arg(title, box->windowTitle(), box->text(), box->informativeText()));
            return;
        }
        if (const QPlainTextEdit *area = window->findChild<QPlainTextEdit *>()) {
            // The long report: its labels are the head and the tail, and
            // where this system shows a box's title as its first line, the
            // title in bold before them, with none in the title bar.
            QList<QLabel *> labels;
            for (QLabel *label : window->findChildren<QLabel *>()) {
                if (!label->text().isEmpty())
                    labels << label;
            }
            const QString title = title_of(window);
            if (this_systems_box_titles() == BoxTitles::AsFirstLine) {
                if (!window->windowTitle().isEmpty() || labels.isEmpty() || labels.first()->text() != title ||
                    !labels.first()->font().bold())
                    fail(QStringLiteral("the long report \"%1\" does not stand as a Mac alert").arg(title));
                else
                    labels.removeFirst();
            } else if (window->windowTitle() != title) {
                fail(QStringLiteral("the long report \"%1\" has the title \"%2\"").arg(title, window->windowTitle()));
            }
            QString shown = QStringLiteral("box: Information | %1 | %2 | area: %3")
                                .arg(title, labels.isEmpty() ? QString() : labels.first()->text(), area->toPlainText());
            if (labels.size() > 1)
                shown += QStringLiteral(" | then: ") + labels.value(1)->text();
            log << shown;
            return;
        }
        log << QStringLiteral("show: ") + window->windowTitle();
        windows.append({window->windowTitle(), window->size(), window->pos(),
                        window->minimumSize() != window->maximumSize(), role_of(window), accessible_name_of(window)});
        for (const QLabel *label : window->findChildren<QLabel *>())
            log << QStringLiteral("label: ") + label->text();
        for (const QComboBox *combo : window->findChildren<QComboBox *>()) {
            QStringList options;
            for (int index = 0; index < combo->count(); ++index)
                options << combo->itemText(index);
            log << QStringLiteral("options: %1 (shown: %2)").arg(options.join(QStringLiteral(" | ")))
                       .arg(combo->currentIndex());
        }
    }

    QWidget *visible_window(const QString &title) const
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && title_of(widget) == title)
                return widget;
        }
        return nullptr;
    }

    static QStringList visible_titles()
    {
        QStringList titles;
        for (const QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                titles << QStringLiteral("\"%1\"").arg(title_of(widget));
        }
        return titles;
    }

    void act()
    {
        if (acting_ || steps_.isEmpty() || !failure_.isEmpty())
            return;
        const QString step = steps_.first();
        if (step_time_.elapsed() > STEP_DEADLINE_MS) {
            const QStringList up = visible_titles();
            fail(QStringLiteral("step \"%1\" not taken within %2 s; windows up: %3")
                     .arg(step)
                     .arg(STEP_DEADLINE_MS / 1000)
                     .arg(up.isEmpty() ? QStringLiteral("none") : up.join(QStringLiteral(", "))));
            return;
        }
        const QString title = step.section(QStringLiteral(": "), 0, 0);
        const QString action = step.section(QStringLiteral(": "), 1);
        QWidget *window = title == u'*' ? nullptr : visible_window(title);
        if (title != u'*' && !window)
            return;
        if (action == QStringLiteral("until") && !until())
            return;
        steps_.removeFirst();
        acting_ = true;
        if (action == QStringLiteral("release")) {
            if (on_release)
                on_release();
        } else if (action != QStringLiteral("until")) {
            perform(window, action);
        }
        acting_ = false;
        // The next step's time starts once this one is done: a release that
        // waits (for a command to start) does not use it up.
        step_time_.restart();
    }

    // Ends the run with Quit; failure() then says why.
    void fail(const QString &why)
    {
        if (failure_.isEmpty())
            failure_ = why;
        perform(nullptr, QStringLiteral("quit"));
    }

    // A click lands once this step is done, as a person's does: a handler that
    // opens a box and waits in it does not hold up the next step.
    static void click_later(QAbstractButton *button)
    {
        QTimer::singleShot(0, button, &QAbstractButton::click);
    }

    void perform(QWidget *window, const QString &action)
    {
        if (action == QStringLiteral("ok")) {
            // A message box holds its buttons in a button box, as the long report does.
            QAbstractButton *ok = window->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            const QPlainTextEdit *area = window->findChild<QPlainTextEdit *>();
            boxes_at_ok.append({window->frameGeometry(), window->geometry(), ok->isVisible(),
                                !area || area->horizontalScrollBar()->maximum() == 0, role_of(window),
                                accessible_name_of(window)});
            click_later(ok);
        } else if (action.startsWith(QStringLiteral("press "))) {
            for (QPushButton *button : window->findChildren<QPushButton *>()) {
                if (button->text() == action.mid(6)) {
                    click_later(button);
                    return;
                }
            }
            qWarning("no button %s", qPrintable(action.mid(6)));
        } else if (action.startsWith(QStringLiteral("choose "))) {
            window->findChild<QComboBox *>()->setCurrentIndex(action.mid(7).toInt());
        } else if (action == QStringLiteral("close")) {
            window->close();
        } else if (action == QStringLiteral("quit")) {
            // Sent once this step is done, as Qt sends it for the platform's
            // Quit (Cocoa's termination request, QCoreApplication::quit()).
            QTimer::singleShot(0, qApp, [] {
                QEvent quit(QEvent::Quit);
                QCoreApplication::sendEvent(qApp, &quit);
            });
        } else {
            qWarning("unknown action %s", qPrintable(action));
        }
    }

    QStringList steps_;
    QTimer timer_;
    QElapsedTimer step_time_;
    QString failure_;
    bool acting_ = false;
};
