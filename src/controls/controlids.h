/*
 * Control numbers of the main window, grouped by family and indexed so that a channel, band or
 * routing bit picks its control directly. Lookups are plain array indexing or constexpr
 * arithmetic. Within one family the numbers are not always consecutive or ascending, so a
 * control's number must be taken from its table or function rather than computed from a neighbour.
 */
#pragma once

#include <array>

// Control numbers of the main window, per family, indexed by channel (CH1 first), band or
// routing bit. The window gives every control its number (property "controlId").

namespace vexo::ui::ids {

using PerChannel = std::array<int, 12>;
using PerBand = std::array<int, 31>;

// CH1..CH6 use 1008..1013; the later channels jump to separate ranges, so index 6 is 1279 and
// index 9 is 1467.
inline constexpr PerChannel kChannelButton = {1008, 1009, 1010, 1011, 1012, 1013,
                                              1279, 1280, 1287, 1467, 1468, 1469};
inline constexpr PerChannel kGainSlider = {1192, 1193, 1194, 1195, 1196, 1197,
                                           1049, 1050, 1053, 1061, 1062, 1063};
inline constexpr PerChannel kAttenField = {1014, 1015, 1016, 1017, 1018, 1019,
                                           1239, 1240, 1241, 1242, 1243, 1245};
inline constexpr PerChannel kMuteButton = {1041, 1042, 1043, 1044, 1045, 1046,
                                           1283, 1284, 1482, 1483, 1484, 1485};
inline constexpr PerChannel kPhaseButton = {1035, 1036, 1037, 1038, 1039, 1040,
                                            1281, 1282, 1478, 1479, 1480, 1481};
// Not in channel order: index 4 holds 1007 and index 5 holds 1006.
inline constexpr PerChannel kDelayField = {1002, 1003, 1004, 1005, 1007, 1006,
                                           1237, 1238, 1246, 1247, 1249, 1250};
// Index 4 (the fifth channel) is 1290, outside the 1399..1405 run used by its neighbours.
inline constexpr PerChannel kLinkButton = {1399, 1400, 1401, 1402, 1290, 1403,
                                           1404, 1405, 1728, 1729, 1730, 1731};
inline constexpr PerChannel kOverlayButton = {1291, 1292, 1293, 1294, 1295, 1296,
                                              1297, 1298, 1732, 1733, 1734, 1735};
// String ids of the channels' default labels "CH1".."CH12" (not control numbers).
inline constexpr PerChannel kChannelLabelString = {114, 115, 116, 117, 118, 119,
                                                   167, 168, 212, 213, 214, 215};
// Indexed by bridge pair 0..5, the same pair index that bridgeButtonLook takes.
inline constexpr std::array<int, 6> kBridgeButton = {1309, 1396, 1397, 1398, 1534, 1535};
inline constexpr std::array<int, 4> kBridgeSelector = {1058, 1198, 1248, 1278};
inline constexpr int kQuadLinkSelector = 1199;

// Band b (0..30).
constexpr int bandFreqField(int b) { return b < 20 ? 1064 + b : 1087 + (b - 20); }
// Band b's gain field: 1098 for band 0 up to 1128 for band 30.
constexpr int bandGainField(int b) { return 1098 + b; }
// Bypass buttons run 1160..1190.
constexpr int bandBypassButton(int b) { return 1160 + b; }
// Band labels run 1414..1444.
constexpr int bandLabel(int b) { return 1414 + b; }
// Mostly ascending, but band 14 is 1144, band 29 is 1143 and band 30 is 1152, so the Q field of a
// band cannot be derived from band 0's.
inline constexpr PerBand kBandQField = {
    1129, 1130, 1131, 1132, 1133, 1134, 1135, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1144, 1145,
    1146, 1147, 1148, 1149, 1150, 1151, 1153, 1154, 1155, 1156, 1157, 1158, 1159, 1143, 1152};
// Within each group of three, the order is reshuffled: bands 10, 11 and 12 map to 1213, 1211 and
// 1212, bands 20..22 to 1223, 1221 and 1222, and bands 26..28 to 1229, 1227 and 1228.
inline constexpr PerBand kBandSlider = {
    1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1213, 1211, 1212, 1214, 1215, 1216,
    1217, 1218, 1219, 1220, 1223, 1221, 1222, 1224, 1225, 1226, 1229, 1227, 1228, 1230, 1231};

// Routing button and its label of channel c (0..11) and routing bit (0..15).
inline constexpr std::array<std::array<int, 16>, 12> kRoutingButton = {{
    {1299, 1300, 1301, 1302, 1303, 1304, 1305, 1306, 1307, 1308, 1310, 1311, 1536, 1537, 1453,
     1454},
    {1312, 1313, 1314, 1315, 1316, 1317, 1318, 1319, 1320, 1321, 1322, 1323, 1538, 1539, 1736,
     1737},
    {1324, 1325, 1326, 1327, 1328, 1329, 1330, 1331, 1332, 1333, 1334, 1335, 1540, 1541, 1743,
     1744},
    {1336, 1337, 1338, 1339, 1340, 1341, 1342, 1343, 1344, 1345, 1346, 1347, 1542, 1543, 1745,
     1746},
    {1348, 1349, 1350, 1351, 1352, 1353, 1354, 1355, 1356, 1357, 1358, 1359, 1544, 1545, 1747,
     1748},
    {1360, 1361, 1362, 1363, 1364, 1365, 1366, 1367, 1368, 1369, 1370, 1371, 1546, 1547, 1749,
     1750},
    {1372, 1373, 1374, 1375, 1376, 1377, 1378, 1379, 1380, 1381, 1382, 1383, 1548, 1549, 1751,
     1752},
    {1384, 1385, 1386, 1387, 1388, 1389, 1390, 1391, 1392, 1393, 1394, 1395, 1550, 1551, 1753,
     1754},
    {1486, 1487, 1488, 1489, 1490, 1491, 1492, 1493, 1494, 1495, 1496, 1497, 1720, 1721, 1755,
     1756},
    {1498, 1499, 1500, 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 1509, 1722, 1723, 1757,
     1758},
    {1510, 1511, 1512, 1513, 1514, 1515, 1516, 1517, 1518, 1519, 1520, 1521, 1724, 1725, 1759,
     1760},
    {1522, 1523, 1524, 1525, 1526, 1527, 1528, 1529, 1530, 1531, 1532, 1533, 1726, 1727, 1761,
     1762},
}};
// Labels come from three blocks. Bits 0..11 take 12 per channel from 1552, so channel 11 bit 11 is
// 1695. Bits 12..13 take 2 per channel from 1696, so channel 2 bit 13 is 1701. Bits 14..15 take 2
// per channel from 1763, so channel 0 bit 14 is 1763.
constexpr int routingLabel(int c, int bit) {
    return bit < 12   ? 1552 + 12 * c + bit
           : bit < 14 ? 1696 + 2 * c + (bit - 12)
                      : 1763 + 2 * c + (bit - 14);
}

// Whole-EQ, crossover, master and command controls.
inline constexpr int kGraph = 1233;
// kBypassEq, kGeqPeq, kResetAll, kResetEq, kDelayUnit, 1408..1411 and kSetup are the command ids
// for which commandButtonLook gives a caption; any other id gets caption 0.
inline constexpr int kBypassEq = 1234;
inline constexpr int kGeqPeq = 1235;
inline constexpr int kResetAll = 1236;
inline constexpr int kResetEq = 1244;
inline constexpr int kBandIdLabel = 1413;
inline constexpr int kBandFreqLabel = 1412;
inline constexpr int kBandQLabel = 1445;
inline constexpr int kBandGainLabel = 1446;
inline constexpr int kBandBypassLabel = 1450;
inline constexpr int kScaleTopLabel = 1447;
inline constexpr int kScaleMiddleLabel = 1448;
inline constexpr int kScaleBottomLabel = 1449;
inline constexpr int kFilterTitle = 1788;
inline constexpr int kHighpassLabel = 1738;
inline constexpr int kLowpassLabel = 1739;
inline constexpr int kFilterTypeLabel = 1740;
inline constexpr int kFilterFreqLabel = 1741;
inline constexpr int kFilterSlopeLabel = 1742;
inline constexpr int kHighPassType = 1054;
inline constexpr int kLowPassType = 1055;
inline constexpr int kHighPassSlope = 1056;
inline constexpr int kLowPassSlope = 1057;
inline constexpr int kLowCutField = 1051;
inline constexpr int kHighCutField = 1052;
inline constexpr int kMasterSlider = 1200;
inline constexpr int kMasterField = 1059;
// The master mute is drawn through muteButtonLook with kMasterMuteChannel, not through a
// kMuteButton index.
inline constexpr int kMasterMute = 1060;
inline constexpr int kMasterLabel = 1464;
inline constexpr int kDelayUnit = 1262;
inline constexpr int kFilterButton = 1408;  // hidden
inline constexpr int kInputVol = 1409;
inline constexpr int kFile = 1410;
inline constexpr int kDelayCale = 1411;  // hidden
inline constexpr int kSetup = 1466;
// Each is drawn by hiddenCommandButtonLook, which gives ids 1269..1274 captions 161..166 in order.
inline constexpr std::array<int, 6> kHiddenCommand = {1269, 1270, 1271, 1272, 1273, 1274};
inline constexpr int kExportMcu = 1258;  // hidden
inline constexpr int kSourceList = 1286;
inline constexpr int kSourceCaption = 1451;
inline constexpr int kMixSwitch = 1465;
inline constexpr int kMixCaption = 1452;
inline constexpr int kDeviceVersion = 1275;
// Drawn at its own size by linkPicture, which chooses the picture by connection state; kLogo is
// drawn by logoPicture.
inline constexpr int kLinkPicture = 1266;
inline constexpr int kLinkText = 1463;
inline constexpr int kUpgradeText = 1277;
inline constexpr int kSaveModeText = 1259;     // hidden
inline constexpr int kCurrentModeText = 1260;  // hidden
inline constexpr int kSourceText = 1261;       // hidden
inline constexpr int kAppVersionText = 1276;   // hidden
inline constexpr int kMinimise = 1267;
inline constexpr int kClose = 1268;
inline constexpr int kLogo = 1787;

}  // namespace vexo::ui::ids
