#pragma once

// What nearly every screen's source needs to lay itself out.
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rows.h"
#include "platform/ui/Sentence.h"
#include "platform/ui/TextField.h"
