/*
 * Draws the video-poker screen through the framework's picture and image sets. DrawScreen shows
 * the picture and loads the card and table sets. It then paints every part once. The other methods
 * each repaint one part as the game changes it. DrawColumn and DrawMeter both go through
 * DrawNumber, which puts one digit image at each place DigitPlaces returns.
 */
#include "demo/sections/poker/poker_screen.h"

#include "demo/sections/poker/poker_rules.h"

namespace vt::vtshow::poker {

void PokerScreen::DrawScreen(int bet, int credits, int win) {
    fw_.ShowPicture("POKER.PIC");
    // Both sets must be loaded before anything below is drawn, since every later put names
    // kCardSet or kTableSet.
    fw_.LoadImageSet("POKER2.IMG", kCardSet);
    fw_.LoadImageSet("POKER3.IMG", kTableSet);
    DrawLabels(kNothing);
    // Only the column equal to the bet is lit: with bet 3, columns 1, 2, 4 and 5 are plain and 3
    // is lit.
    for (int c = 1; c <= kColumns; ++c) DrawColumn(c, c == bet);
    DrawBet(bet);
    DrawMeter(kCreditsMeter, credits);
    DrawMeter(kWinMeter, win);
}

void PokerScreen::ShowFace(int p, uint16_t card) {
    const int x = cardX(p), v = valueOf(card), s = suitOf(card);
    const auto put = [&](const CardPart& part, int image) {
        fw_.images.PutSetImage(x + part.dx, kCardY + part.dy, kCardSet, image, 0);
    };
    // The blank face goes down first so that the value, suit and picture parts are put over it.
    fw_.images.PutSetImage(x, kCardY, kCardSet, kBlankFaceImage, 0);
    put(kTopValue, kTopValueImage + v);
    put(kTopSuit, kTopSuitImage + s);
    // Only jack to king get a picture, taken from the image at kFaceImage plus the value.
    if (v >= kJack && v <= kKing) put(kFacePicture, kFaceImage + v);
    put(kBottomSuit, kBottomSuitImage + s);
    put(kBottomValue, kBottomValueImage + v);
}

void PokerScreen::ShowBack(int p) { fw_.images.PutSetImage(cardX(p), kCardY, kCardSet, kCardBackImage, 0); }

void PokerScreen::DrawLabels(int lit) {
    for (int k = 1; k <= kCategories; ++k)
        fw_.images.PutSetImage(kLabelX, labelY(k), kTableSet, (k == lit ? kLitLabelImage : kLabelImage) + k, 0);
}

void PokerScreen::DrawColumn(int c, bool lit) {
    // Each entry is the column number times the category's pay: a category paying 2 shows 6 in
    // column 3.
    for (int k = 1; k <= kCategories; ++k)
        DrawNumber(unsigned(c * kPays[size_t(k)]), columnX(c), labelY(k), lit ? kLitDigitImage : kDigitImage,
                   kDigitWidth, false);
}

// The bet is a single large digit image, indexed from kLargeDigitImage the same way DrawNumber
// indexes its digits, so a bet of 0 shows that set's 0 digit.
void PokerScreen::DrawBet(int bet) { fw_.images.PutSetImage(kBetX, kBetY, kTableSet, kLargeDigitImage + bet, 0); }

void PokerScreen::DrawMeter(const Meter& m, int n) {
    // Set each time, so a meter never depends on what was drawn before it.
    fw_.graph.setFillStyle(graphics::SolidFill, kMeterColour);
    fw_.graph.bar(m.bar.left, m.bar.top, m.bar.right, m.bar.bottom);
    // The bar is drawn first, so the number goes onto a cleared area and leaves no trace of a
    // longer old value.
    DrawNumber(unsigned(n), m.x, m.y, kLargeDigitImage, kLargeDigitWidth, true);
}

void PokerScreen::DrawNumber(unsigned n, int x, int y, int firstImage, int width, bool centred) {
    for (const DigitPlace& d : DigitPlaces(n, x, width, centred ? Align::Centre : Align::Right))
        fw_.images.PutSetImage(d.x, y, kTableSet, firstImage + d.digit, 0);
}

}  // namespace vt::vtshow::poker
