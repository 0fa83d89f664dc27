#include "app/records/TransactionDetailsVC.h"

#include <QTextLayout>

#include "app/records/PayListViewController.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kHeaderHeight = 10;
constexpr int kAmountHeight = 80;
constexpr int kDetailsPadding = 15;
constexpr int kDetailsSpacing = 10;
// The long values wrap within the screen's width less this.
constexpr int kValueIndent = 120;
// What a blank value is measured by; drawn in the cell's own colour, it reads as nothing.
constexpr char kBlank[] = "空数据";

int detailsType() {
    return scaled(13);
}

int valueWidth() {
    return screenSize().width() - kValueIndent;
}

// A long number has no place where a line could break, so it gets invisible ones where its lines are full, as the
// value's width and type lay it out. Only what a label shows is laid out, as a server's number may be megabytes.
QString breakable(const QString& whole, const QFont& font) {
    constexpr QChar kZeroWidthSpace(0x200B);
    const QString number = Label::shownForm(whole);
    QTextLayout layout(number, font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    QString broken;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(valueWidth());
        if (!broken.isEmpty()) broken += kZeroWidthSpace;
        broken += QStringView(number).mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return broken;
}

Label* valueOf(const QString& text, QColor color = kInk) {
    Label* value = text.isEmpty() ? label(kBlank, detailsType(), kWhite) : label(text, detailsType(), color);
    value->rightAligned()->wrapped()->setFixedWidth(valueWidth());
    return value;
}

Label* numberOf(const QString& whole) {
    Label* value = valueOf(whole);
    if (!whole.isEmpty()) value->setText(breakable(whole, value->font()));
    return value;
}

Box* detailsRow(const QString& title, Label* value) {
    Item caption(label(title, detailsType(), kSecondary));
    caption.alignment = Qt::AlignTop;
    return row({caption, stretch(), value});
}

}  // namespace

void TransactionDetailsVC::viewDidLoad() {
    const QString kind = sentence("%1支付", navTitle);
    addTitle(kind, isfromList ? "" : "交易记录");
    Box* amount = column({stretch(), label("交易金额（元）", scaled(14), kSecondary)->centred(),
                          label(Amount::fromText(resultDict.cash_fee).text(), scaled(28))->centred(), stretch()},
                         0);
    Box* details = column(
        {
            detailsRow("支付方式", valueOf(kind)),
            detailsRow("交易时间", valueOf(resultDict.time_end)),
            detailsRow("交易状态", valueOf(resultDict.status, resultDict.isSuccess() ? kGreen : kRed)),
            detailsRow("流水号", numberOf(resultDict.transaction_id)),
            detailsRow("订单号", numberOf(resultDict.externalId)),
            detailsRow("备注", valueOf(resultDict.remark)),
        },
        kDetailsSpacing);
    // A remark has no bound, so what does not fit may still be scrolled to.
    setContent(page({space(kHeaderHeight), amount->filled(kWhite)->withHeight(kAmountHeight),
                     column({rule({.left = kMargin}), details->padded(kMargin, kDetailsPadding)}, 0)->filled(kWhite)},
                    0, 0));
}

void TransactionDetailsVC::viewWillAppear() {
    BaseViewController::viewWillAppear();
    if (isfromList) return;
    // A refused record is kept all the same, and the bill list is given its figure.
    const auto keep = [this](const UserVO& figures) { remainingLimit_ = Amount::fromText(figures.balance); };
    request<UserVO>(Call::Read, "QueryBasicInfoNew.action", loginParams(),
                    {.onSuccess = keep, .onRefusal = [keep](const UserVO& figures) {
                         keep(figures);
                         CustomAlertView::showMsg(figures.msg);
                     }});
}

void TransactionDetailsVC::rightItemButton() {
    auto bills = std::make_unique<PayListViewController>();
    bills->Text = remainingLimit_.text();
    push(std::move(bills));
}

}  // namespace vantelo
