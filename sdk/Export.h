#pragma once

// Marks a class of the library's public interface. All else is hidden.
#define SDK_EXPORT __attribute__((visibility("default")))
