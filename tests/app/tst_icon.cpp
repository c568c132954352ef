// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon is the window's small logo board with a digit in each
// corner square: the scalable drawing and each installed rendering.

#include "app/layout.h"

#include <QFile>
#include <QImage>
#include <QXmlStreamReader>
#include <QtTest>

#include <array>
#include <string_view>

using namespace vexilo::ui;

namespace {

// The logo's nine squares, row by row from the top left.
constexpr std::array<std::string_view, 9> kSquares{"Shape5", "Shape4",  "Shape6",  "Shape7", "Shape8",
                                                   "Shape9", "Shape10", "Shape11", "Shape12"};
constexpr QColor kDigitColour(48, 54, 107);  // the board grid's font

QColor SquareFill(int index)
{
    const Rgb c = FindControl(kSquares[static_cast<std::size_t>(index)])->colour;
    return QColor(c.r, c.g, c.b);
}

bool IsCorner(int column, int row) { return column != 1 && row != 1; }

bool NearDigitColour(QColor c)
{
    return qAbs(c.red() - kDigitColour.red()) + qAbs(c.green() - kDigitColour.green()) +
               qAbs(c.blue() - kDigitColour.blue()) <
           90;
}

}  // namespace

class IconTest : public QObject {
    Q_OBJECT
private slots:
    // Nine squares in three rows, filled as the logo's, and a digit drawing
    // in the board font's colour.
    void scalableIconIsTheLogoBoard()
    {
        QFile file(QStringLiteral(VEXILO_SOURCE_DIR "/dist/org.vexilo.sudoku.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader svg(&file);
        QString group;
        QStringList fills, digitStrokes;
        QList<QPointF> corners;
        while (!svg.atEnd()) {
            if (svg.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = svg.attributes();
            if (svg.name() == QLatin1String("g"))
                group = a.value("id").toString();
            if (svg.name() == QLatin1String("rect") && group == QLatin1String("cells")) {
                fills << a.value("fill").toString();
                corners << QPointF(a.value("x").toDouble(), a.value("y").toDouble());
            }
            if (svg.name() == QLatin1String("g") && group == QLatin1String("digits"))
                digitStrokes << a.value("stroke").toString();
            if (svg.name() == QLatin1String("path") && group == QLatin1String("digits"))
                digitStrokes << a.value("d").toString();
        }
        QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
        QStringList expected;
        for (int i = 0; i < 9; ++i)
            expected << SquareFill(i).name();
        QCOMPARE(fills, expected);
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(corners[i].x(), corners[i % 3].x());  // columns line up
            QCOMPARE(corners[i].y(), corners[3 * (i / 3)].y());
        }
        QVERIFY(corners[0].x() < corners[1].x() && corners[1].x() < corners[2].x());
        QVERIFY(corners[0].y() < corners[3].y() && corners[3].y() < corners[6].y());
        QCOMPARE(digitStrokes.size(), 5);  // the group's colour and four digits
        QCOMPARE(digitStrokes.first(), kDigitColour.name());
    }

    void renderings_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 24, 32, 48})
            QTest::addRow("%d px", size) << size;
    }

    // Each rendering: a square of its size with a black frame; every square
    // of the board in its logo colour, the four corners with a digit's ink in
    // them and the others without.
    void renderings()
    {
        QFETCH(int, size);
        const QImage image(QStringLiteral(VEXILO_SOURCE_DIR "/dist/icons/%1x%1/org.vexilo.sudoku.png").arg(size));
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(size, size));
        for (int i = 0; i < size; ++i) {
            for (const QPoint p : {QPoint(i, 0), QPoint(0, i), QPoint(i, size - 1), QPoint(size - 1, i)})
                QVERIFY2(qGray(image.pixel(p)) < 8, qPrintable(QStringLiteral("frame at %1,%2").arg(p.x()).arg(p.y())));
        }
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // The square's third of the picture, without the frame; lines count as neither.
                const int left = column * size / 3 + 1, top = row * size / 3 + 1;
                const int right = (column + 1) * size / 3 - 1, bottom = (row + 1) * size / 3 - 1;
                int fill = 0, digit = 0;
                for (int y = top; y <= bottom; ++y) {
                    for (int x = left; x <= right; ++x) {
                        const QColor c = image.pixelColor(x, y);
                        fill += c == SquareFill(3 * row + column);
                        digit += NearDigitColour(c);
                    }
                }
                const QString where = QStringLiteral("square %1,%2: %3 fill, %4 digit pixels")
                                          .arg(column)
                                          .arg(row)
                                          .arg(fill)
                                          .arg(digit);
                QVERIFY2(fill > 0, qPrintable(where));
                QVERIFY2(IsCorner(column, row) ? digit >= 3 : digit == 0, qPrintable(where));
            }
        }
    }
};

QTEST_GUILESS_MAIN(IconTest)
#include "tst_icon.moc"
