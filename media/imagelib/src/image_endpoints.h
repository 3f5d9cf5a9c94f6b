// The user data of the library's image sources and consumers, and how the information calls find them.
#pragma once

#include "state.h"

namespace imagelib {

struct SourceState {
    yvContext* context = nullptr;
    media::Picture picture;
    uiColorTable* table = nullptr;  // the palette of an index picture, in the toolkit's form
    uiImageRect rect{};
    int next = 0;  // the next row of `rect` to hand out
};

struct ConsumerState {
    yvContext* context = nullptr;
    mmrpRef reference{};  // the caller's record's reference, its strings our own copies
    std::string code;
    std::int32_t data_type = mmilDataAutomatic;
    int quality = 0;  // JPEG's 1 to 100; 0 its default
    media::Picture picture;
    int next = 0;                  // rows received
    bool waiting_colours = false;  // an index image whose table negotiation brings
    bool written = false;          // the picture went to the reference
};

/// The state of a source or consumer that this library made, or null for another maker's.
SourceState* source_state(yvContext* context, uiImageSource* source);
ConsumerState* consumer_state(yvContext* context, uiImageConsumer* consumer);

/// Encodes the consumer's picture and writes it to its reference.
mmStatus write_picture(ConsumerState& consumer);

}  // namespace imagelib
