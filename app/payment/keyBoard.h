#pragma once

#include <QWidget>
#include <functional>

namespace vantelo {

// The keypad's twelve keys: the digits, the point and delete, in three columns and four rows with lines between.
class keyBoard : public QWidget {
public:
    static constexpr char kPoint = '.';
    static constexpr char kDelete = '\b';

    // A key is told by its character. Without the point, its place stays empty.
    explicit keyBoard(std::function<void(char key)> keyBlock, bool hasPoint = true);

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    // In the order of the grid, a null where a key is left out.
    std::vector<QWidget*> keys_;
    QWidget* deleteImage_ = nullptr;
};

}  // namespace vantelo
