#include "ui/placement.h"

#include <QTest>

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    // Each half rounded down before the subtraction, from the screen's own
    // top-left corner, and nothing bounded.
    void centred_position_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("even sizes") << QRect(0, 0, 800, 600) << QSize(400, 150) << QPoint(200, 225);
        QTest::newRow("odd sizes round each half down") << QRect(0, 0, 800, 600) << QSize(401, 151) << QPoint(200, 225);
        QTest::newRow("odd screen") << QRect(0, 0, 801, 601) << QSize(400, 150) << QPoint(200, 225);
        QTest::newRow("wider than the screen") << QRect(0, 0, 300, 600) << QSize(400, 150) << QPoint(-50, 225);
        // A primary screen standing right of another, and one below it.
        QTest::newRow("right of another screen") << QRect(1920, 0, 1024, 768) << QSize(400, 150) << QPoint(2232, 309);
        QTest::newRow("below another screen") << QRect(0, 1080, 800, 600) << QSize(401, 151) << QPoint(200, 1305);
        QTest::newRow("left of the origin") << QRect(-1280, 0, 1280, 1024) << QSize(400, 200) << QPoint(-840, 412);
    }

    void centred_position()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, window);
        QFETCH(QPoint, position);
        QCOMPARE(::centred_position(screen, window), position);
    }

    // Moved only as far as the frame must to stand whole inside the area,
    // which a panel makes smaller than the screen.
    void kept_within_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QPoint>("position");
        const QRect below_a_top_panel(0, 32, 1024, 736);
        const QRect above_a_bottom_panel(0, 0, 1024, 568);
        QTest::newRow("inside: stays") << above_a_bottom_panel << QPoint(312, 100) << QSize(400, 300) << QPoint(312, 100);
        QTest::newRow("into a bottom panel: up by the overlap")
            << above_a_bottom_panel << QPoint(338, 150) << QSize(347, 483) << QPoint(338, 85);
        QTest::newRow("exactly down to the panel") << above_a_bottom_panel << QPoint(338, 85) << QSize(347, 483)
                                                   << QPoint(338, 85);
        QTest::newRow("under a top panel: down") << below_a_top_panel << QPoint(312, 10) << QSize(400, 300)
                                                 << QPoint(312, 32);
        QTest::newRow("past the right edge") << QRect(0, 0, 1024, 768) << QPoint(900, 100) << QSize(400, 300)
                                             << QPoint(624, 100);
        QTest::newRow("left of a left panel") << QRect(64, 0, 960, 768) << QPoint(-50, 100) << QSize(400, 300)
                                              << QPoint(64, 100);
        QTest::newRow("taller than the area: its top") << above_a_bottom_panel << QPoint(300, -40) << QSize(400, 900)
                                                       << QPoint(300, 0);
        QTest::newRow("on a screen right of another") << QRect(1920, 0, 1024, 700) << QPoint(2281, 283)
                                                      << QSize(400, 500) << QPoint(2281, 200);
    }

    void kept_within()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, wanted);
        QFETCH(QSize, frame);
        QFETCH(QPoint, position);
        QCOMPARE(::kept_within(available, wanted, frame), position);
    }

    // Half the available height, less where the rest of the dialog and its
    // title bar leave less, never less than the shortest.
    void listing_area_height_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("rest");
        QTest::addColumn<int>("height");
        QTest::newRow("room for half") << 768 << 150 << 384;
        QTest::newRow("exactly room for half") << 768 << 360 << 384;
        QTest::newRow("long notes: what is left") << 768 << 500 << 244;
        QTest::newRow("a small screen: what is left") << 384 << 228 << 132;
        QTest::newRow("nothing left: the shortest") << 384 << 400 << 60;
    }

    void listing_area_height()
    {
        QFETCH(int, available);
        QFETCH(int, rest);
        QFETCH(int, height);
        QCOMPARE(::listing_area_height(available, rest, 24, 60), height);
    }

    // Whole lines alone between the margins, as many as fit, one at the
    // least.
    void whole_lines_height_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("margins");
        QTest::addColumn<int>("whole");
        QTest::newRow("exactly whole") << 178 << 17 << 8 << 178;
        QTest::newRow("half a line over") << 186 << 17 << 8 << 178;
        QTest::newRow("a pixel short of another") << 194 << 17 << 8 << 178;
        QTest::newRow("room for another") << 195 << 17 << 8 << 195;
        QTest::newRow("less than a line") << 20 << 17 << 8 << 25;
    }

    void whole_lines_height()
    {
        QFETCH(int, height);
        QFETCH(int, line);
        QFETCH(int, margins);
        QFETCH(int, whole);
        QCOMPARE(::whole_lines_height(height, line, margins), whole);
    }
};

QTEST_APPLESS_MAIN(TestPlacement)
#include "test_placement.moc"
