/*
 * Holds fixed picture numbers grouped into five-entry sets, where entry b-1 serves DPI bracket b.
 * pictures.cpp registers each set under one role and state. The two twelve-set tables give one set
 * per link group or per channel, and a set's position becomes its recipe's index. Button code
 * picks an entry by bracket and state.
 */
#pragma once

#include <array>

// The picture numbers of the skin's button groups, one per DPI bracket (bracket 1 first): the
// catalogue paints them, the button rules choose among them.

namespace vexo::ui::picture_sets {

using Set = std::array<int, 5>;

inline constexpr Set kRoutingOn = {238, 366, 367, 664, 368};
inline constexpr Set kRoutingOff = {239, 372, 373, 666, 374};
inline constexpr Set kMixLocked = {314, 417, 418, 606, 419};
// These are single numbers rather than sets, because the command button has one picture per state
// for every bracket.
inline constexpr int kCommandPressed = 199;
inline constexpr int kCommandNormal = 200;
inline constexpr Set kPhase = {229, 511, 512, 671, 534};
inline constexpr Set kLinkNone = {268, 460, 475, 646, 518};
// Entry g is the set for link group g; the catalogue registers it with index g.
inline constexpr std::array<Set, 12> kLinkGroup = {{
    {240, 461, 476, 647, 519},
    {241, 462, 477, 648, 520},
    {242, 463, 478, 649, 521},
    {243, 464, 479, 650, 522},
    {244, 465, 480, 651, 523},
    {245, 466, 481, 652, 524},
    {246, 467, 482, 653, 525},
    {247, 468, 483, 654, 526},
    {436, 469, 484, 655, 527},
    {437, 470, 485, 656, 528},
    {438, 471, 486, 657, 529},
    {439, 472, 487, 658, 530},
}};
// The catalogue gives these three sets states 2 (disabled), 1 (on) and 0 (off).
inline constexpr Set kBridgeDisabled = {551, 552, 553, 644, 554};
inline constexpr Set kBridgeOn = {266, 458, 473, 643, 516};
inline constexpr Set kBridgeOff = {267, 459, 474, 645, 517};
inline constexpr Set kMuted = {165, 364, 501, 668, 531};
inline constexpr Set kSounding = {167, 365, 502, 669, 532};
inline constexpr Set kMinimisePressed = {276, 399, 400, 613, 401};
inline constexpr Set kMinimiseNormal = {277, 402, 403, 614, 404};
inline constexpr Set kClosePressed = {274, 387, 388, 609, 389};
inline constexpr Set kCloseNormal = {275, 390, 391, 610, 392};
// The last entry repeats the first, but the catalogue reads only the first four entries of both
// six-channel sets.
inline constexpr Set kSixNormal = {682, 695, 704, 733, 682};
inline constexpr Set kSixSelected = {681, 694, 703, 732, 681};
inline constexpr Set kTenNormal = {561, 569, 572, 663, 575};
inline constexpr Set kTenSelected = {559, 567, 570, 662, 573};
inline constexpr Set kOverlayOff = {249, 347, 727, 638, 349};
// Entry ch is the set shown while channel ch's curve is overlaid; the catalogue registers it with
// index ch.
inline constexpr std::array<Set, 12> kOverlayOn = {{
    {248, 323, 707, 626, 325},
    {250, 326, 716, 627, 328},
    {251, 329, 717, 628, 331},
    {252, 332, 718, 629, 334},
    {253, 335, 719, 630, 337},
    {254, 338, 720, 631, 340},
    {255, 341, 721, 632, 343},
    {256, 344, 722, 633, 346},
    {440, 441, 723, 634, 443},
    {444, 445, 724, 635, 447},
    {448, 449, 711, 636, 451},
    {452, 453, 714, 637, 455},
}};
inline constexpr Set kBypassOn = {161, 320, 321, 605, 322};
inline constexpr Set kBypassOff = {177, 317, 318, 604, 319};
inline constexpr Set kLinkConnected = {192, 429, 430, 660, 431};
inline constexpr Set kLinkDisconnected = {193, 432, 433, 661, 434};
inline constexpr Set kLogo = {685, 696, 728, 734, 745};

}  // namespace vexo::ui::picture_sets
