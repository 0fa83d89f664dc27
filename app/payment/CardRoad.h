#pragma once

#include "app/payment/CardData.h"
#include "platform/ui/Screen.h"

// The steps of a card payment that more than one screen takes. Each pushes the next screen over the one given.
namespace vantelo {

class ReaderReadiness;

// The card-read screen if the merchant's reader is ready, else the connect screen.
void openReader(ui::Screen& from, ReaderReadiness& readiness, const CardPayment& payment);
void openCardRead(ui::Screen& from, const CardPayment& payment);
// For a card that may pay: the PIN screen, or the signature screen if the reader has taken the PIN itself. False when
// the payment cannot go on with the card, which the merchant has been told; the card stays with the caller then.
bool continueWithCard(ui::Screen& from, const CardPayment& payment, const CardData& card);
bool openSignature(ui::Screen& from, const CardPayment& payment, const CardData& card);

// Ends the dialogue of a chip card in a library reader. The server's code alone decides, so the reply is not read.
void answerChipCard(bool isApproved);
// The same for any card of a library reader. After a swipe there is no answer to give, and the request goes without.
void answerLibraryCard(bool isICC, bool isApproved);
// Lets go of a card that a library reader has read, for a payment that is given up.
void releaseLibraryCard(bool isICC);

}  // namespace vantelo
