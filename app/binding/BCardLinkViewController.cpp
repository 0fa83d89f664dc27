/*
 * Picks a bound reader's texts and picture by the start of its serial and shows them on an
 * information page. The two are looked up separately, so either may be found without the other.
 */
#include "app/binding/BCardLinkViewController.h"

#include "app/binding/ReaderInfoPage.h"
#include "app/shell/Unity.h"

namespace vantelo {
namespace {

const bool kIsScene = Unity::addScene<BCardLinkViewController>("BCardLinkViewController");

struct Model {
    const char* prefix;
    const char* label;
    const char* link;
    const char* picturePrefix;
    const char* picture;
};

constexpr Model kModels[] = {
    {"3500", "35 型刷卡器", "蓝牙", "35000", "reader35"}, {"6500", "65 型刷卡器", "蓝牙", "65000", "reader65"},
    {"0411", "Orvek", "蓝牙", "04", "renkol2"},           {"2015", "ZEZOV", "音频", "2015", "zezov2"},
    {"AC00", "aldun", "蓝牙", "AC00", "aldun"},
};

// The caller names the column to compare, and the first match wins. A serial of 35001 matches
// prefix 3500 but not picturePrefix 35000, so it gets its label with the general picture. A null
// serial matches nothing.
const Model* modelOf(const QString& serial, const char* Model::*prefix) {
    for (const Model& model : kModels)
        if (serial.startsWith(model.*prefix)) return &model;
    return nullptr;
}

}  // namespace

void BCardLinkViewController::viewDidLoad() {
    addleftAndTitle("连接设备");
    const Model* pictured = modelOf(transPossn, &Model::picturePrefix);
    const QString picture = pictured ? pictured->picture : "BankCard-Link-Logo2";
    const Model* model = modelOf(transPossn, &Model::prefix);
    setContent(model ? readerInfoPage(picture, model->label, model->link, transPossn)
                     : readerInfoPage(picture, {}, {}, {}));
}

}  // namespace vantelo
