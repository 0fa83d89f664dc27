/*
 * Keeps what the core reports in two lists: events holds the generic callbacks whole, and calls
 * turns a selection of the typed ones into short lines whose order can be compared. Nothing is
 * removed here, so a test that wants only new entries takes the old ones out itself.
 */
#pragma once

#include "readers/zezov/EmvDeviceControllerDelegate.h"

namespace vantelo::zezov {

// Attaches to the integrated core itself, for the events that the facade drops.
struct CoreListener : EmvDeviceControllerDelegate {
    std::vector<Wrapper> events;
    // Some of the typed calls.
    QStringList calls;

    void onEmvDeviceGenericCallback(const Wrapper& event) override { events.push_back(event); }
    void onEmvDeviceError(int type, const QString& message) override { calls << QString::number(type) + ' ' + message; }
    void onEmvDeviceReturnAmount(const QString& amount, const QString& code) override { calls << amount + ' ' + code; }
    // Shows the names of the fields and not their values; the map keeps its keys sorted, so the
    // line is stable.
    void onEmvDeviceReturnAmount(const QVariantMap& amounts) override { calls << amounts.keys().join(' '); }
    void onEmvDeviceReturnApduResult(const QVariantMap& result) override { calls << result.keys().join(' '); }
    void onEmvDeviceReturnMagStripeCardNumber(int result, const QString& number) override {
        calls << QString::number(result) + ' ' + number;
    }
    // Shows the first find alone; for an empty list value(0) gives an empty line instead of
    // reading past the end.
    void onEmvDeviceBTv4DeviceListRefresh(const QVariantList& found) override { calls << found.value(0).toString(); }
    void onEmvDeviceBTv4Connected() override { calls << "connected"; }
    void onEmvDeviceBTv4Disconnected() override { calls << "disconnected"; }
    void onEmvDeviceBTv4ScanTimeout() override { calls << "scan over"; }
    void onEmvDeviceBTv4ConnectTimeout() override { calls << "connect over"; }
};

}  // namespace vantelo::zezov
