/*
 * Builds and paints a keypad whose keys are real buttons. The constructor makes them in the order
 * of kKeys, and a key's index alone fixes its cell. resizeEvent and paintEvent divide the widget
 * by the same sums, so the lines fall on the cells' edges. A press goes straight to the callback;
 * no typed text is kept here.
 */
#include "app/payment/keyBoard.h"

#include <QPainter>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace vantelo {

using namespace ui;

namespace {

// Row by row. Delete has to stay last, because resizeEvent takes the last key's size to centre the
// image.
constexpr char kKeys[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', keyBoard::kPoint, '0', keyBoard::kDelete};
constexpr int kColumns = 3;
constexpr int kRows = 4;
constexpr QColor kBlack(0, 0, 0);
constexpr QSize kDeleteImage(25, 20);

// The titles' type on the displays that it is given for; a button's own type on the others.
constexpr struct {
    QSize screen;
    int type;
} kKeyTypes[] = {{kScreen375x667, 25}, {kScreen414x736, 30}};

int keyType() {
    for (const auto& [screen, type] : kKeyTypes)
        if (isScreen(screen)) return type;
    return buttonType();
}

}  // namespace

keyBoard::keyBoard(std::function<void(char key)> keyBlock, bool hasPoint) {
    // Qt then doesn't clear the background, so paintEvent must fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (const char key : kKeys) {
        if (key == kPoint && !hasPoint) {
            keys_.push_back(nullptr);
            continue;
        }
        const bool isDelete = key == kDelete;
        Button* button = textButton(isDelete ? QString() : QString(key), [=] { keyBlock(key); });
        button->colored(kBlack)->rounded(0)->setFont(ui::font(keyType()));
        // setGeometry is bound by a widget's minimum and maximum, so both are opened for the cell
        // to decide the height.
        button->setMinimumHeight(0);
        button->setMaximumHeight(QWIDGETSIZE_MAX);
        button->setParent(this);
        if (isDelete) {
            button->setAccessibleName("删除");
            deleteImage_ = new ImageView("c", kDeleteImage, kBlack);
            deleteImage_->setParent(button);
            deleteImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        keys_.push_back(button);
    }
}

void keyBoard::resizeEvent(QResizeEvent*) {
    for (std::size_t index = 0; index < keys_.size(); ++index) {
        if (!keys_[index]) continue;
        const int column = static_cast<int>(index) % kColumns, line = static_cast<int>(index) / kColumns;
        // Multiplying before dividing spreads the remainder: a width of 320 gives columns 0 to
        // 105, 106 to 212 and 213 to 319. The 1 is taken off because QRect includes its bottom
        // right corner.
        keys_[index]->setGeometry(
            QRect(QPoint(width() * column / kColumns, height() * line / kRows),
                  QPoint(width() * (column + 1) / kColumns - 1, height() * (line + 1) / kRows - 1)));
    }
    const QSize key = keys_.back()->size();
    deleteImage_->move((key.width() - kDeleteImage.width()) / 2, (key.height() - kDeleteImage.height()) / 2);
}

void keyBoard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kWhite);
    // Half a point thick, which is the least a window shows: one pixel.
    painter.setPen(kBackground);
    for (int line = 0; line <= kRows; ++line) {
        // The last line would fall at height(), one pixel outside the widget.
        const int y = std::min(height() * line / kRows, height() - 1);
        painter.drawLine(0, y, width(), y);
    }
    for (int column = 1; column < kColumns; ++column) {
        const int x = width() * column / kColumns;
        painter.drawLine(x, 0, x, height());
    }
}

}  // namespace vantelo
