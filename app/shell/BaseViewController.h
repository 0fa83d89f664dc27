#pragma once

#include "app/shell/ViewController.h"

namespace vantelo {

struct WalletPayResult;

// The base of most screens: while one is in view, the result of a wallet payment opens over it.
// A derived screen runs these steps before its own.
class BaseViewController : public ViewController {
protected:
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void showWalletResult(const QString& walletWord, const WalletPayResult& result);
};

}  // namespace vantelo
