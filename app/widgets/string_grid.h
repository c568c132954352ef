#pragma once
// A small string grid: fixed-size cells separated by lines, optional fixed
// header columns/rows, a current cell and a selection, an in-place line editor,
// and an owner-drawn cell painter. Everything happens synchronously.

#include <QColor>
#include <QFlags>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QPainter;

namespace vexilo::ui {

class StringGrid : public QWidget {
    Q_OBJECT

public:
    struct Shape {
        int columns = 9;
        int rows = 9;
        int fixedColumns = 0;
        int fixedRows = 0;
        int columnWidth = 40;
        int rowHeight = 40;
        int lineWidth = 3;     // lines between cells
        int borderWidth = 1;   // flat single-line border around everything
    };

    enum class CellState : unsigned { Selected = 1, Focused = 2, Fixed = 4 };
    Q_DECLARE_FLAGS(CellStates, CellState)

    // What a cell painter draws with. The grid prepares the brush (the grid's
    // background, or the fixed colour for header cells) and the font colour
    // (the grid's font colour, or the selection-text colour for a selected
    // cell that is not focused); the painter's font is the grid's font.
    struct Canvas {
        QPainter &painter;
        QColor brush;
        QColor fontColour;
    };
    using CellPainter = std::function<void(Canvas &, int column, int row, const QRect &rect, CellStates state)>;

    StringGrid(const Shape &shape, QWidget *parent = nullptr);

    const Shape &shape() const { return shape_; }

    // Colours of the empty area, the cell lines, the header cells and the border.
    void setColours(QColor background, QColor lines, QColor fixedCells, QColor border);
    // Whether typing, F2, Enter or a press on the current cell open the editor.
    void setEditable(bool editable);
    // Without a painter a cell is filled with its prepared brush and its text
    // drawn 2 px in from the top-left corner.
    void setCellPainter(CellPainter painter);

    // Texts by 0-based (column, row). Setting a text schedules a repaint of that
    // cell only when it changes, and reloads the open editor when it sits on it.
    const QString &cellText(int column, int row) const;
    void setCellText(int column, int row, const QString &text);

    // The cell rectangle in widget pixels (lines excluded).
    QRect cellRect(int column, int row) const;
    // 0-based current cell and selection (left, top, right, bottom inclusive).
    QPoint currentCell() const { return current_; }
    QRect selection() const;
    bool editorOpen() const;

    // Repaints the whole grid before returning.
    void repaintNow();

signals:
    // Every left mouse press on a cell, and every keyboard move of the current cell.
    void clicked();
    // Every key release, of the grid and of its open editor.
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // (implementation details are the implementer's)
    Shape shape_;
    QPoint current_;
    QPoint anchor_;
    std::vector<QString> texts_;
    QColor background_, lines_, fixed_, border_;
    bool editable_ = false;
    CellPainter painter_;
    QLineEdit *editor_ = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(StringGrid::CellStates)

}  // namespace vexilo::ui
