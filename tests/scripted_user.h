#pragma once

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

// Plays a user against the real windows: it watches every window that shows
// or hides, and acts on windows by their titles, one step after another.
//
// A step is "Title: action", acted on once a window of that title is up:
//   ok           presses OK on a message box
//   press Text   clicks the push button labelled Text
//   choose N     shows option N of the drop-down list
//   close        closes the window as its title bar's close control does
//   quit         sends the Quit event, as Cmd+Q, the Dock and log-out do
// or "*: release", which calls on_release at once.
class ScriptedUser : public QObject {
public:
    struct Window {
        QString title;
        QSize size;
        QPoint position;
        bool resizable;
    };

    // What the user saw, in order: "show: Title", "hide: Title", "label: ...",
    // "options: a | b (shown: 0)", "box: Information | Title | text".
    QStringList log;
    QList<Window> windows;
    std::function<void()> on_release;

    explicit ScriptedUser(QStringList steps) : steps_(std::move(steps))
    {
        qApp->installEventFilter(this);
        connect(&timer_, &QTimer::timeout, this, &ScriptedUser::act);
        timer_.start(5);
    }

    ~ScriptedUser() override { qApp->removeEventFilter(this); }

    QStringList steps_left() const { return steps_; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget || !widget->isWindow())
            return false;
        if (event->type() == QEvent::Show)
            record_shown(widget);
        else if (event->type() == QEvent::Hide)
            log << QStringLiteral("hide: ") + widget->windowTitle();
        return false;
    }

private:
    void record_shown(QWidget *window)
    {
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            const QString kind = box->icon() == QMessageBox::Critical      ? QStringLiteral("Critical")
                                 : box->icon() == QMessageBox::Information ? QStringLiteral("Information")
                                                                           : QStringLiteral("Other");
            log << QStringLiteral("box: %1 | %2 | %3").arg(kind, box->windowTitle(), box->text());
            return;
        }
        log << QStringLiteral("show: ") + window->windowTitle();
        windows.append({window->windowTitle(), window->size(), window->pos(),
                        window->minimumSize() != window->maximumSize()});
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
            if (widget->isVisible() && widget->windowTitle() == title)
                return widget;
        }
        return nullptr;
    }

    void act()
    {
        if (acting_ || steps_.isEmpty())
            return;
        const QString step = steps_.first();
        const QString title = step.section(QStringLiteral(": "), 0, 0);
        const QString action = step.section(QStringLiteral(": "), 1);
        if (title == u'*') {
            steps_.removeFirst();
            if (action == QStringLiteral("release") && on_release)
                on_release();
            return;
        }
        QWidget *window = visible_window(title);
        if (!window)
            return;
        steps_.removeFirst();
        acting_ = true;
        perform(window, action);
        acting_ = false;
    }

    // A click lands once this step is done, as a person's does: a handler that
    // opens a box and waits in it does not hold up the next step.
    static void click_later(QAbstractButton *button)
    {
        QTimer::singleShot(0, button, &QAbstractButton::click);
    }

    static void perform(QWidget *window, const QString &action)
    {
        if (action == QStringLiteral("ok")) {
            click_later(qobject_cast<QMessageBox *>(window)->button(QMessageBox::Ok));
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
    bool acting_ = false;
};
