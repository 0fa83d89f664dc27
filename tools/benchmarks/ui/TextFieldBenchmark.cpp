#include "platform/ui/Kit.h"
#include "tests/support/DearTexts.h"
#include "tests/support/Phone.h"
#include "tools/benchmarks/Figure.h"

namespace vantelo {
namespace {

struct Form : ui::Screen {
    explicit Form(ui::TextField* field) : field(field) {}
    void viewDidLoad() override { setContent(ui::page({ui::card({ui::formRow("银行卡号", field)})})); }
    ui::TextField* field;
};

// A key in a field that holds as much of the piece repeated as it takes, and the frame that shows what it did: the
// millions of instructions.
double keyIn(const QString& piece) {
    ui::Window window;
    Phone phone(window);
    auto* field = new ui::TextField("请输入结算卡卡号");
    phone.open(std::make_unique<Form>(field));
    field->setText(dearTexts::longestTaken(piece));
    phone.tap(*field).press(Qt::Key_End).press(Qt::Key_Left);
    window.grab();
    return bench::instructions([&] {
               phone.press(Qt::Key_Backspace);
               window.grab();
           }) /
           1e6;
}

// What the field's header promises: a fraction of a key's time.
constexpr double kKey = bench::millionInstructionsIn(50);

const bool kKeys = [] {
    for (const auto& [name, piece] : dearTexts::kPieces)
        bench::atMost(
            std::string("A key in a field full of ") + name + ", M instructions", kKey,
            [piece] { return keyIn(piece); }, bench::Meter::Callgrind);
    return true;
}();

}  // namespace
}  // namespace vantelo
