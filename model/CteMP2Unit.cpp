/*
 * Reads MICROPLUS II scan files in two ways. For viewing, CteMP2Parametry parses the header
 * sections into PMP_Data, and CteMP2Data then uses the section 20 offset found there to load the
 * peaks into DMP_Data. For import, NactiMP2 opens the file and importMP2 parses the header again
 * into a local record. It checks the raster counts, splits the rasters into blocks, counts peaks
 * per channel in parallel, sizes the arrays and fills them in a second parallel pass. The result
 * is built in a temporary ImportedScan and committed last, so a refused file throws before the
 * commit.
 */
#include "CteMP2Unit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

#include <QFile>
#include <QFileInfo>

#include "CteVMUnit.h"
#include "SouboryUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "numeric.h"
#include "scan_import_common.h"
#include "ui_callbacks.h"

// CteMP2Parametry and CteMP2Data clear their vector before pushing, so each holds at most one
// record. The import does not read them; it parses its own header record.
std::vector<PMPRecord> PMP_Data;
std::vector<DMPRecord> DMP_Data;
// Written through setProgress. An import with peaks runs it from 0 to 100 twice, once for the
// counting pass and once for the filling pass.
uint8_t Procenta_MP2 = 0;

namespace {

const QString kNotMP2 = QStringLiteral("Soubor není platný záznam MICROPLUS II: ");

template <typename T>
void rd(BinaryReader& r, T& v) {
    // The call passes nothing but the field, so the field's declared type decides how many bytes
    // are consumed. Changing a field's type or the order of the rd calls shifts everything read
    // after it in the section.
    r.read(v);
}

QString str(BinaryReader& r) { return r.readFileString(CharWidth::Ansi1250); }

// A count read from section `section`: refused when negative or when its entries of at
// least minEntry bytes each cannot fit in the rest of the file.
size_t checkedCount(int64_t count, size_t minEntry, const BinaryReader& r, int section) {
    // Tested apart from the size check so that a negative count gets its own message; converted to
    // unsigned it would be refused below as an absurdly large number.
    if (count < 0)
        throw FileFormatError(kNotMP2 + QStringLiteral("sekce %1 udává záporný počet položek (%2).")
                                            .arg(section)
                                            .arg(count));
    // Dividing the remaining bytes avoids the overflow that count * minEntry could cause. With 700
    // bytes left and entries of at least 35 bytes, 20 entries pass and 21 are refused. The check
    // runs before the caller allocates, so a damaged count cannot request a huge vector.
    if (uint64_t(count) > r.remaining() / minEntry)
        throw FileFormatError(kNotMP2 + QStringLiteral("sekce %1 udává %2 položek, víc, než zbytek souboru "
                                                       "(%3 bajtů) pojme. Soubor je poškozený nebo zkrácený.")
                                            .arg(section)
                                            .arg(count)
                                            .arg(r.remaining()));
    return size_t(count);
}

void readSection1(BinaryReader& r, System_Information_Rec& s) {
    rd(r, s.m_Version);
    rd(r, s.m_bDefined);
    rd(r, s.m_fCompVel);
    rd(r, s.m_fShearVel);
    rd(r, s.m_fCouplantVel);
    rd(r, s.m_fDiscriminator);
    rd(r, s.m_nHT);
    rd(r, s.m_nPrf);
}

void readSection2(BinaryReader& r, Probe_Information_Rec& s) {
    rd(r, s.INumProbes);
    // The cast makes a count with its top bit set negative, so it is refused as a negative count
    // instead of being taken as more than two billion probes.
    const size_t n = checkedCount(int32_t(s.INumProbes), 35, r, 2);
    s.Probe.assign(n, Probe_Information_Map_Rec{});
    for (auto& p : s.Probe) {
        rd(r, p.m_sVersion);
        rd(r, p.m_bDefined);
        rd(r, p.m_nID);
        p.m_szName = str(r);
        p.m_szDesc = str(r);
        rd(r, p.m_probeType);
        rd(r, p.m_fFreq);
        rd(r, p.m_fBeamAngle);
        rd(r, p.m_fBeamSkew);
        rd(r, p.m_CrystalShape);
        rd(r, p.m_fMajorAxisLength);
        rd(r, p.m_fMinorrAxisLength);
        rd(r, p.m_fShoeDelay);
    }
}

void readSection3(BinaryReader& r, Channel_Gate_Rec& s) {
    rd(r, s.INumChannels);
    const size_t n = checkedCount(s.INumChannels, 75, r, 3);
    // A second limit on top of the file size check: a count can fit in the file and still exceed
    // what the program handles. It is tested before the channel vector is allocated.
    if (n > size_t(kMP2MaxChannels))
        throw FileFormatError(kNotMP2 + QStringLiteral("soubor udává %1 kanálů, program jich zpracuje nejvýše %2.")
                                            .arg(n)
                                            .arg(kMP2MaxChannels));
    s.Channel.assign(n, Channel_Map_Rec{});
    for (auto& c : s.Channel) {
        rd(r, c.m_sVersion);
        rd(r, c.m_bDefined);
        rd(r, c.m_nID);
        rd(r, c.m_bEnabled);
        rd(r, c.m_ChanType);
        rd(r, c.m_dwChanSubType);
        rd(r, c.m_nTxProbeID);
        rd(r, c.m_nRxProbeID);
        rd(r, c.m_fGain);
        rd(r, c.m_fVoltage);
        rd(r, c.m_fPulseWidth);
        rd(r, c.m_fHPF);
        rd(r, c.m_fLPF);
        rd(r, c.m_rectifyType);
        rd(r, c.m_fRFF);
        rd(r, c.m_fPRFHz);
        rd(r, c.m_nDACCurvelID);
        rd(r, c.m_fDigFreq);
        rd(r, c.m_cDACTrigger);
        rd(r, c.m_fDACGain);
        rd(r, c.m_fVelocity);
        rd(r, c.m_wFlags);
        rd(r, c.m_nNumAvg);
        rd(r, c.m_AvgType);
        rd(r, c.m_gateUnits);
        rd(r, c.nGates);
        // Gates are nested in the channel record, so the next channel starts where the last gate
        // ends. The gate count is checked against the bytes left at this point, not against those
        // left when the section began.
        const size_t g = checkedCount(c.nGates, 27, r, 3);
        c.Gates.assign(g, Gates_Rec{});
        for (auto& e : c.Gates) {
            rd(r, e.m_sVersion);
            rd(r, e.m_bDefined);
            rd(r, e.m_nID);
            rd(r, e.m_bEnabled);
            rd(r, e.m_bWRTAbs);
            rd(r, e.m_DispleyMode);
            rd(r, e.m_fStart);
            rd(r, e.m_fWidth);
            rd(r, e.m_gateType);
            rd(r, e.m_IParameter);
            rd(r, e.m_nControl);
            rd(r, e.m_nThreshold);
        }
    }
    // Exchange sort by channel number (signed 16-bit); its order of equal numbers is
    // part of what the takt indices mean, so it is kept as it is.
    auto& ch = s.Channel;
    // After this pass the index in Channel is the takt index: importMP2 assigns a peak with
    // channel byte b to Channel[b - 1], whatever m_nID says. An empty list skips the outer loop,
    // so size() - 1 is not evaluated for it, and j stops at i, so the unsigned index cannot wrap.
    for (size_t i = 0; i < ch.size(); ++i)
        for (size_t j = ch.size() - 1; j >= i + 1; --j)
            if (ch[i].m_nID > ch[j].m_nID) std::swap(ch[i], ch[j]);
}

void readSection4(BinaryReader& r, DAC_Block_Rec& s) {
    rd(r, s.INumDACs);
    const size_t n = checkedCount(s.INumDACs, 22, r, 4);
    s.DAC.assign(n, DAC_Curve_Rec{});
    for (auto& d : s.DAC) {
        rd(r, d.m_sVersion);
        rd(r, d.m_nID);
        rd(r, d.m_fFreq);
        rd(r, d.m_fVelocity);
        rd(r, d.m_Type);
        rd(r, d.m_DACUnits);
        rd(r, d.m_nNumPoints);
        // Each point is read as a position and a gain, and the points of one curve directly
        // precede the next curve. A wrong count here would misplace all curves that follow, so it
        // is checked separately for each curve.
        const size_t m = checkedCount(d.m_nNumPoints, 8, r, 4);
        d.Point.assign(m, DAC_Point_Rec{});
        for (auto& p : d.Point) {
            rd(r, p.rPosn);
            rd(r, p.rGain);
        }
    }
}

void readSection5(BinaryReader& r, Probe_Pan_Information_Rec& s) {
    rd(r, s.m_Version);
    rd(r, s.m_bDefined);
    rd(r, s.m_bChannelMapped);
    rd(r, s.m_nRefAxis);
    rd(r, s.m_fAngle);
    rd(r, s.nNumProbes);
    const size_t n = checkedCount(s.nNumProbes, 20, r, 5);
    s.Pan.assign(n, Probe_Pan_Rec{});
    for (auto& p : s.Pan) {
        rd(r, p.m_sVersion);
        rd(r, p.m_nID);
        rd(r, p.m_nConn);
        rd(r, p.m_fOffsetX);
        rd(r, p.m_fOffsetY);
        rd(r, p.m_fShoeSkew);
    }
}

void readSection6(BinaryReader& r, Scaner_Axis_Information_Rec& s) {
    rd(r, s.m_Version);
    rd(r, s.m_bDefined);
    s.m_szName = str(r);
    rd(r, s.nNumAxes);
    const size_t n = checkedCount(s.nNumAxes, 60, r, 6);
    s.Axis.assign(n, Scanner_Rec{});
    for (auto& a : s.Axis) {
        rd(r, a.m_sVersion);
        rd(r, a.m_bDefined);
        rd(r, a.m_nEncoder);
        rd(r, a.m_bEnabled);
        a.m_szName = str(r);
        rd(r, a.m_bDiff);
        rd(r, a.m_bEncSense);
        rd(r, a.m_bLimits);
        rd(r, a.m_cDrive);
        rd(r, a.m_nLinearState);
        rd(r, a.m_units);
        rd(r, a.m_fVelocity);
        rd(r, a.m_fAccel);
        rd(r, a.m_fStall);
        rd(r, a.m_fMinPos);
        rd(r, a.m_fMaxPos);
        rd(r, a.m_fScale);
        rd(r, a.m_lCounts);
        rd(r, a.m_lDistance);
        rd(r, a.m_IP);
        rd(r, a.m_II);
        rd(r, a.m_ID);
        // The record length depends on the version: versions 2 and 3 carry m_IDir and version 3
        // also m_fPosnHold, while other versions end at m_ID. Both tests must match the file,
        // because the next axis is read from wherever this one stopped.
        if (a.m_sVersion == 2 || a.m_sVersion == 3) rd(r, a.m_IDir);
        if (a.m_sVersion == 3) rd(r, a.m_fPosnHold);
    }
}

void readSection7(BinaryReader& r, Scan_Scan_Axis_Information_Rec& s) {
    rd(r, s.m_Version);
    rd(r, s.m_bDefined);
    rd(r, s.m_bSlowAxisEnable);
    rd(r, s.m_nSlowAxisNumber);
    rd(r, s.m_nFastAxisNumber);
    rd(r, s.Nic1);
    rd(r, s.Nic2);
    rd(r, s.m_bTriggerOnPosn);
    rd(r, s.m_DataCollectionDir);
    rd(r, s.nNumAxes);
    const size_t n = checkedCount(s.nNumAxes, 20, r, 7);
    s.Axis.assign(n, Scan_Rec{});
    for (auto& a : s.Axis) {
        rd(r, a.m_sVersion);
        rd(r, a.m_bDefined);
        rd(r, a.m_bPositionStamped);
        rd(r, a.m_fStart);
        rd(r, a.m_fEnd);
        rd(r, a.m_fStepSize);
        rd(r, a.m_nAxisNumber);
    }
}

void readSection8(BinaryReader& r, Report_Rec& s) {
    rd(r, s.m_Version);
    rd(r, s.m_bDefined);
    // The order of the pointers is the order of the texts in the file. Each str call continues
    // where the previous one ended, so moving an entry would put texts into the wrong fields
    // without any error.
    for (QString* t : {&s.m_szDate, &s.m_szCalib, &s.m_szClient, &s.m_szContract, &s.m_szDatum, &s.m_szDimensions,
                       &s.m_szDrwing, &s.m_szEquipment, &s.m_szItem, &s.m_szLocation, &s.m_szMaterial,
                       &s.m_szOperator, &s.m_szProbe, &s.m_szProcedure, &s.m_szProcessing, &s.m_szReportNum,
                       &s.m_szScanArea, &s.m_szScanInfo, &s.m_szScanner, &s.m_szNomThick, &s.m_szWeldNum,
                       &s.m_szComment})
        *t = str(r);
}

void readSection9(BinaryReader& r, Geometry_Rec& s) {
    rd(r, s.m_Version);
    rd(r, s.m_bDefined);
    rd(r, s.m_bPartDefined);
    rd(r, s.m_geomType);
    rd(r, s.m_fPlateThickness);
    rd(r, s.m_fPlateWeldPosition);
    rd(r, s.m_nPlateWeldAxisNum);
    rd(r, s.m_woPlateWeld);
    rd(r, s.m_fCylinderInnerRadius);
    rd(r, s.m_fCylinderOutRadius);
    rd(r, s.m_fCylinderThickness);
    rd(r, s.m_fCylinderWeldPosn);
    rd(r, s.m_woCylinderWeld);
    rd(r, s.m_nCylinderHoopAxis);
    rd(r, s.m_nCylinderAxialAxis);
    rd(r, s.m_fCapWidth);
    rd(r, s.m_fRootWidth);
}

// Shared by sections 11 to 14, which have the same layout; `section` is needed only for the error
// text of checkedCount.
void readColours(BinaryReader& r, Colour_Table_Rec& s, int section) {
    rd(r, s.nNumColours);
    const size_t n = checkedCount(s.nNumColours, 7, r, section);
    s.Colour.assign(n, Colour_Rec{});
    for (auto& c : s.Colour) {
        rd(r, c.rValue);
        // The components are stored blue, green, red, so this order of reads must stay.
        rd(r, c.bBlue);
        rd(r, c.bGreen);
        rd(r, c.bRed);
    }
}

void readSection16(BinaryReader& r, Defect_List_Rec& s) {
    rd(r, s.nNumDefects);
    const size_t n = checkedCount(s.nNumDefects, 18, r, 16);
    s.Defect.assign(n, Defect_Rec{});
    for (auto& d : s.Defect) {
        rd(r, d.m_sVersion);
        rd(r, d.m_fDefined);
        rd(r, d.m_nChan);
        rd(r, d.m_nAmp);
        rd(r, d.m_rPosn);
        rd(r, d.m_rLen);
        rd(r, d.m_Type);
        rd(r, d.m_Judgement);
        d.m_szComment = str(r);
    }
}

void readSection17(BinaryReader& r, Markers_Rec& s) {
    rd(r, s.nNumMarkers);
    const size_t n = checkedCount(s.nNumMarkers, 35, r, 17);
    s.Marker.assign(n, Marker_Rec{});
    for (auto& m : s.Marker) {
        rd(r, m.m_sVersion);
        rd(r, m.m_fDefined);
        rd(r, m.m_rxPix);
        rd(r, m.m_ryPix);
        rd(r, m.m_rxUnit);
        rd(r, m.m_ryUnit);
        m.m_szComment = str(r);
        rd(r, m.dwSpare1);
        rd(r, m.dwSpare2);
        rd(r, m.dwSpare3);
        rd(r, m.bSpare1);
        rd(r, m.bSpare2);
        rd(r, m.bSpare3);
    }
}

// Assembles the number byte by byte, so p needs no alignment and the result does not depend on the
// byte order of the machine. The bytes 2C 01 00 00 give 300.
inline uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline float lef32(const uint8_t* p) {
    const uint32_t u = le32(p);
    float f;
    // Copying the bits is the defined way to view an integer as a float; a pointer cast would
    // break the aliasing rules.
    std::memcpy(&f, &u, 4);
    return f;
}

// The layout of section 20 once it has been checked: where every raster's peaks start.
struct Section20 {
    Basic_Rec basic;
    size_t firstRaster = 0;  // file position of raster 0's count
    // importMP2 uses this as the upper end of the last block, which has no following block to take
    // it from.
    size_t end = 0;          // file position past the last raster
    // Sum of the raster counts, including entries that the import later drops for their channel or
    // amplitude.
    uint64_t peaks = 0;
};

// Walks section 20 without storing anything: every raster's count must fit in the file.
// `perPeak(entry)` sees each entry (for counting).
template <typename F, typename G, typename H = void (*)(uint32_t, size_t),
          typename C = uint32_t (*)(const uint8_t*, size_t)>
Section20 checkSection20(const uint8_t* p, size_t size, uint32_t off20, F&& perPeak, G&& afterRaster,
                         H&& beforeRaster = [](uint32_t, size_t) {},
                         C&& countAt = [](const uint8_t* q, size_t at) { return le32(q + at); }) {
    // Hooks per raster run in the order beforeRaster, countAt, perPeak for each entry,
    // afterRaster. beforeRaster gets the position of the count, afterRaster the position past the
    // peaks. beforeRaster runs before that raster is checked, so a block it records is usable only
    // when the whole walk returns without throwing.
    Section20 s;
    // The first comparison protects the subtraction in the second, which would wrap for an offset
    // past the end. The 28 bytes are the seven 4-byte fields read below.
    if (size < off20 || size - off20 < 28)
        throw FileFormatError(kNotMP2 + QStringLiteral("sekce 20 (data) je kratší než její hlavička. "
                                                       "Soubor je zkrácený."));
    BinaryReader r(reinterpret_cast<const char*>(p), size);
    r.seek(off20);
    rd(r, s.basic.rMinX);
    rd(r, s.basic.rMaxX);
    rd(r, s.basic.rStepX);
    rd(r, s.basic.rMinY);
    rd(r, s.basic.rMaxY);
    rd(r, s.basic.rStepY);
    rd(r, s.basic.dwRasters);
    // From here pos stays at or below size: each advance follows a check that the bytes exist, so
    // size - pos cannot wrap.
    size_t pos = r.pos();
    s.firstRaster = pos;
    // Even an empty raster takes 4 bytes for its count, which bounds the number of rasters. With
    // 400 bytes left, at most 100 are accepted. Callers can therefore size vectors by dwRasters.
    if (uint64_t(s.basic.dwRasters) > (size - pos) / 4)
        throw FileFormatError(kNotMP2 + QStringLiteral("sekce 20 udává %1 rastrů, víc, než zbytek souboru pojme. "
                                                       "Soubor je poškozený nebo zkrácený.")
                                            .arg(s.basic.dwRasters));
    for (uint32_t ra = 0; ra < s.basic.dwRasters; ++ra) {
        beforeRaster(ra, pos);
        if (size - pos < 4)
            throw FileFormatError(kNotMP2 + QStringLiteral("data rastru %1 chybí, soubor je zkrácený.").arg(ra));
        const uint32_t cnt = countAt(p, pos);
        pos += 4;
        // Division keeps the test free of overflow. Once it passes, cnt * kMP2PeakEntrySize fits
        // in the remaining bytes and can be added to pos.
        if (uint64_t(cnt) > (size - pos) / kMP2PeakEntrySize)
            throw FileFormatError(kNotMP2 + QStringLiteral("raster %1 udává %2 záznamů, soubor končí dřív "
                                                           "(je zkrácený nebo poškozený).")
                                                .arg(ra)
                                                .arg(cnt));
        const uint8_t* e = p + pos;
        for (uint32_t i = 0; i < cnt; ++i, e += kMP2PeakEntrySize) perPeak(e);
        pos += size_t(cnt) * kMP2PeakEntrySize;
        s.peaks += cnt;
        afterRaster(pos);
    }
    s.end = pos;
    return s;
}

// A run of rasters handled by one worker: rasters r0..r1-1, raster r0's count at pos0.
struct RasterBlock {
    uint32_t r0 = 0, r1 = 0;
    size_t pos0 = 0;
};

// Checks the raster counts of section 20 in order (the peaks themselves are not read)
// and splits the rasters into about `parts` blocks of similar byte size.
Section20 layoutSection20(const BulkSource& src, uint32_t off20, size_t parts, std::vector<RasterBlock>& blocks) {
    const auto* p = reinterpret_cast<const uint8_t*>(src.data);
    const size_t size = src.size;
    // The counts are fetched through a 64 KB window over the source instead of from src.data,
    // because the pointer is used directly just for the section's 28-byte header.
    BulkWindow win(src, size_t(64) << 10);
    const size_t first = size_t(off20) + 28;
    // The offset has not been checked yet at this point, so a section that is too short gives span
    // 0 here and is refused in checkSection20.
    const size_t span = size > first ? size - first : 0;
    // The + 1 keeps the size above zero and the number of blocks at or below `parts`. For a span
    // of 1000 bytes and 4 parts a block closes at the first raster starting at least 251 bytes
    // after the block's start, so at most three blocks close early and the last takes the rest.
    const size_t blockBytes = span / std::max<size_t>(parts, 1) + 1;
    RasterBlock cur;
    size_t next = 0;
    Section20 s = checkSection20(
        p, size, off20, [](const uint8_t*) {},
        [&](size_t) {}, [&](uint32_t ra, size_t countPos) {
            if (ra == 0) {
                cur.r0 = 0;
                cur.pos0 = countPos;
                next = countPos + blockBytes;
            } else if (countPos >= next) {
                cur.r1 = ra;
                blocks.push_back(cur);
                cur.r0 = ra;
                cur.pos0 = countPos;
                next = countPos + blockBytes;
            }
        },
        [&](const uint8_t*, size_t at) { return le32(win.at(at, 4)); });
    // The last block is still open after the walk and is closed here. With no rasters the list
    // stays empty, since cur was never started.
    if (s.basic.dwRasters > 0) {
        cur.r1 = s.basic.dwRasters;
        blocks.push_back(cur);
    }
    return s;
}

QString samePath() { return spojCestu(SOUB_MP.CeleCesta, SOUB_MP.CeleJmeno); }

}  // namespace

// Maps the probe's skew to a direction code, with 0 reserved for a beam angle of exactly 0. Both
// skews are truncated before they are added, so 179.6 and 0.5 give 179 + 0 = 179, which takes the
// default 1 and not the 4 of 180. The sum is 64-bit, so two extreme values cannot overflow it.
uint8_t smerSondyMP2(float angle, float shoeSkew, float beamSkew) {
    if (angle == 0) return 0;
    const int64_t s = int64_t(num::Trunc<int32_t>(shoeSkew)) + int64_t(num::Trunc<int32_t>(beamSkew));
    switch (s) {
        case 0: return 3;
        case 90: return 1;
        case 180: return 4;
        case 270:
        case -90: return 2;
        default: return 1;
    }
}

void cteMP2Parametry(const char* data, size_t size, PMPRecord& out) {
    if (size < kMP2HeaderSize)
        throw FileFormatError(kNotMP2 + QStringLiteral("soubor má jen %1 bajtů, hlavička jich má %2.")
                                            .arg(size)
                                            .arg(kMP2HeaderSize));
    PMPRecord m;
    BinaryReader r(data, size);
    rd(r, m.Offset0.szHeader);
    rd(r, m.Offset0.nVersion);
    rd(r, m.Offset0.Technique);
    for (auto& o : m.Offset0.dwOffset) rd(r, o);
    // dwOffset is indexed by section number minus one, so section 20 is at index 19. Sections 10,
    // 15, 18 and 19 are not read here, so their offsets are not checked. All listed offsets are
    // tested before the first section is parsed.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 20}) {
        const uint32_t off = m.Offset0.dwOffset[size_t(n - 1)];
        // Zero marks an absent section. An offset equal to the file size is refused as well, since
        // nothing could be read there.
        if (off != 0 && off >= size)
            throw FileFormatError(kNotMP2 + QStringLiteral("sekce %1 má začínat na pozici %2, soubor má jen %3 bajtů.")
                                                .arg(n)
                                                .arg(off)
                                                .arg(size));
    }
    // Positions the reader at section n, or returns false for an absent one, whose record then
    // keeps its initial values. Sections are reached by their own offsets, so their order in the
    // file does not matter.
    auto at = [&](int n) {
        const uint32_t off = m.Offset0.dwOffset[size_t(n - 1)];
        if (off == 0) return false;
        r.seek(off);
        return true;
    };
    if (at(1)) readSection1(r, m.Offset1);
    if (at(2)) readSection2(r, m.Offset2);
    if (at(3)) readSection3(r, m.Offset3);
    if (at(4)) readSection4(r, m.Offset4);
    if (at(5)) readSection5(r, m.Offset5);
    if (at(6)) readSection6(r, m.Offset6);
    if (at(7)) readSection7(r, m.Offset7);
    if (at(8)) readSection8(r, m.Offset8);
    if (at(9)) readSection9(r, m.Offset9);
    if (at(11)) readColours(r, m.Offset11, 11);
    if (at(12)) readColours(r, m.Offset12, 12);
    if (at(13)) readColours(r, m.Offset13, 13);
    if (at(14)) readColours(r, m.Offset14, 14);
    if (at(16)) readSection16(r, m.Offset16);
    if (at(17)) readSection17(r, m.Offset17);
    // The output is assigned at the very end, so a header that fails in any section leaves the
    // caller's record untouched.
    out = std::move(m);
}

// Returns false, with `out` unchanged, when the file has no peak section. Otherwise it walks the
// section twice: first to check all counts, then to copy, so the allocations in the second walk
// are already known to fit in the file.
bool cteMP2Data(const char* data, size_t size, const PMPRecord& h, DMPRecord& out) {
    const uint32_t off20 = h.Offset0.dwOffset[19];
    if (off20 == 0) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(data);
    const Section20 s = checkSection20(p, size, off20, [](const uint8_t*) {}, [](size_t) {});
    DMPRecord d;
    Pulse_Echo_Data_MP2_Rec& pe = d.Offset20;
    pe.Basic = s.basic;
    const uint32_t R = s.basic.dwRasters;
    pe.dwPeaks.resize(R);
    pe.PeakEntry.resize(R);
    size_t pos = s.firstRaster;
    for (uint32_t ra = 0; ra < R; ++ra) {
        const uint32_t cnt = le32(p + pos);
        pos += 4;
        pe.dwPeaks[ra] = cnt;
        pe.PeakEntry[ra].resize(cnt);
        // Copies the file bytes straight over the entries, so the peak entry struct must keep
        // exactly the file's layout and size, without padding. The test avoids a copy call for an
        // empty raster.
        if (cnt) std::memcpy(pe.PeakEntry[ra].data(), p + pos, size_t(cnt) * kMP2PeakEntrySize);
        pos += size_t(cnt) * kMP2PeakEntrySize;
        pe.Suma_indication += cnt;
        // Progress by rasters, not by bytes: at raster 1 of 4 it shows 25.
        setProgress(Procenta_MP2, num::Round<int>((long double)ra / R * 100));
    }
    out = std::move(d);
    return true;
}

void importMP2(const char* data, size_t size, VM_Rec& vm, ScanImportDiagnostics& diag, const QString& nameMP,
               const QString& nameVM, int bulkFd, ContentHash* hashed) {
    // The header record is held on the heap rather than in this function's stack frame.
    auto hp = std::make_unique<PMPRecord>();
    cteMP2Parametry(data, size, *hp);
    const PMPRecord& h = *hp;
    const size_t n = h.Offset3.Channel.size();

    // Reading: check section 20 whole and count the peaks of every takt.
    ui().progressText(QStringLiteral("Čtení dat <FONT color=\"clRed\"> MP 2. </FONT>"));
    ui().pause(300);
    setProgress(Procenta_MP2, 0);
    const uint32_t off20 = h.Offset0.dwOffset[19];
    if (off20 == 0) {
        // No peak section: nothing is converted, the data set stays as it was.
        setProgress(Procenta_MP2, 100);
        ui().pause(300);
        ui().progressText(QStringLiteral("Uložení dat <FONT color=\"clGreen\"> MP 2. </FONT> do paměti"));
        ui().pause(300);
        setProgress(Procenta_MP2, 0);
        return;
    }
    // The rasters are checked in order (counts only), then split into blocks of about
    // equal size that are counted and later filled side by side.
    std::vector<RasterBlock> blocks;
    const BulkSource src{data, size, bulkFd, nameMP};
    // off20 is below size here, because cteMP2Parametry refused larger offsets, so the subtraction
    // cannot wrap. All raster counts are verified before any worker starts.
    const Section20 sec = layoutSection20(src, off20, parallelBlocks(size - off20), blocks);
    struct BlockCounts {
        std::array<uint64_t, 256> perChannel{};  // by nChanlD; 0 and those past the takts are strays
        uint64_t strayAmp = 0;
    };
    // One element per block, written just by the worker of that block, so counting needs no lock.
    // The totals are added up after runBlocks.
    std::vector<BlockCounts> bc(blocks.size());
    // Serves the progress display alone. No data is handed over through it, so relaxed increments
    // are enough.
    std::atomic<uint64_t> rastersDone{0};
    const uint64_t R = sec.basic.dwRasters;
    auto showProgress = [&] {
        // A section without rasters shows 0 instead of dividing zero by zero.
        setProgress(Procenta_MP2, R ? num::Round<int>((long double)rastersDone.load() / R * 100) : 0);
    };
    runBlocks(
        blocks.size(),
        [&](size_t b) {
            const RasterBlock& blk = blocks[b];
            BlockCounts& c = bc[b];
            // This pass reads every byte of the rasters once: it hashes them for the stamp.
            const size_t konec = b + 1 < blocks.size() ? blocks[b + 1].pos0 : sec.end;
            std::optional<ContentHash::Run> run;
            if (hashed) run.emplace(*hashed, qint64(blk.pos0), qint64(konec));
            BulkWindow win(src, kBulkWindow, run ? &*run : nullptr);
            size_t pos = blk.pos0;
            for (uint32_t ra = blk.r0; ra < blk.r1; ++ra) {
                const uint32_t cnt = le32(win.at(pos, 4));
                pos += 4;
                for (uint32_t i = 0; i < cnt; ++i, pos += kMP2PeakEntrySize) {
                    const uint8_t* e = win.at(pos, kMP2PeakEntrySize);
                    // Amplitude is tested first, so a peak that is wrong in both amplitude and
                    // channel counts once, as a stray amplitude. The filling pass must skip by the
                    // same limit, because the array sizes come from these counts.
                    if (e[2] > 100) ++c.strayAmp;
                    else ++c.perChannel[e[0]];
                }
                rastersDone.fetch_add(1, std::memory_order_relaxed);
            }
            win.finish(konec);
        },
        showProgress);
    setProgress(Procenta_MP2, 100);
    ui().pause(300);

    // A peak's channel byte reaches takts 0..254 only.
    const size_t reach = std::min<size_t>(n, 255);
    std::vector<uint64_t> counts(256, 0);
    uint64_t strayAmp = 0;
    for (const BlockCounts& c : bc) {
        for (size_t k = 0; k < 256; ++k) counts[k] += c.perChannel[k];
        strayAmp += c.strayAmp;
    }
    uint64_t strayChannel = counts[0];
    counts[0] = 0;
    for (size_t c = reach + 1; c < 256; ++c) {
        strayChannel += counts[c];
        counts[c] = 0;
    }
    // Stray peaks do not stop the import; they are left out and reported through the diagnostics.
    // These counters are raised before the commit, so they stay raised if a later step throws.
    diag.PeaksChannelOutOfRange += strayChannel;
    diag.PeaksAmplitudeOutOfRange += strayAmp;

    ui().progressText(QStringLiteral("Uložení dat <FONT color=\"clGreen\"> MP 2. </FONT> do paměti"));
    ui().pause(300);
    setProgress(Procenta_MP2, 0);

    ImportedScan s;
    beginImportedScan(vm, s, 2, nameMP, nameVM);

    MP_File_Header_Rec& mp = s.Offset2;
    mp.Data = true;
    mp.Name_npp = h.Offset8.m_szClient;
    mp.Part = h.Offset8.m_szItem;
    mp.Num_operator_ut = h.Offset8.m_szOperator;
    mp.Note = h.Offset8.m_szComment;
    // The scan number and the orientation come from the program's current selection, not from the
    // file.
    mp.Num_scan = SPUB_PROG.CeleSken;
    mp.Orientation = SPUB_PROG.CeleOrientace;
    mp.MP_Num_Channels = int32_t(n);
    mp.MP_Channels_Data_Block.assign(n, MP_Channels_data_block_Rec{});

    // Returns 1 for an axis whose units code is 5 and 0 for other codes. An axis number outside
    // the list of section 6 is counted in the diagnostics and treated as 0 instead of refusing the
    // file.
    auto axisInDegrees = [&](int32_t axis) -> uint8_t {
        if (axis < 0 || size_t(axis) >= h.Offset6.Axis.size()) {
            ++diag.AxisNumbersOutOfRange;
            return 0;
        }
        return h.Offset6.Axis[size_t(axis)].m_units == 5 ? 1 : 0;
    };
    mp.Size_X = axisInDegrees(h.Offset7.m_nFastAxisNumber);
    mp.Size_Y = axisInDegrees(h.Offset7.m_nSlowAxisNumber);
    mp.Axial_Raster_Length = 0;
    mp.Circular_scan_Length = 0;
    mp.scaling_factor = {};
    mp.Enc_circum = {};
    mp.CPR = {};
    // Values 0 and 1 mean one direction; any other value is taken as both. Scan_bidirect and
    // Direct are set from the same flag, so they cannot contradict each other.
    const bool both = h.Offset7.m_DataCollectionDir != 0 && h.Offset7.m_DataCollectionDir != 1;
    mp.Scan_bidirect = both;
    mp.Direct = both ? 0 : 1;

    // Probes: the last pan on a connection and the last probe of a number win; the
    // probe and skews found carry over to a takt whose receiving probe has no pan.
    std::unordered_map<int16_t, size_t> panByConn, probeById;
    std::unordered_map<int32_t, size_t> dacById;
    for (size_t i = 0; i < h.Offset5.Pan.size(); ++i) panByConn[h.Offset5.Pan[i].m_nConn] = i;
    for (size_t i = 0; i < h.Offset2.Probe.size(); ++i) probeById[h.Offset2.Probe[i].m_nID] = i;
    for (size_t i = 0; i < h.Offset4.DAC.size(); ++i) dacById[h.Offset4.DAC[i].m_nID] = i;
    bool haveProbe = false;
    int16_t probeNo = 0;
    float shoeSkew = 0, beamSkew = 0;
    for (size_t k = 0; k < n; ++k) {
        const Channel_Map_Rec& ch = h.Offset3.Channel[k];
        MP_Channels_data_block_Rec& c = mp.MP_Channels_Data_Block[k];
        c.Material_velocity = ch.m_fVelocity;
        c.Digi_freq = ch.m_fDigFreq;
        if (auto it = panByConn.find(ch.m_nRxProbeID); it != panByConn.end()) {
            const Probe_Pan_Rec& pan = h.Offset5.Pan[it->second];
            c.Offset_X = pan.m_fOffsetX;
            c.Offset_Y = pan.m_fOffsetY;
            // The pan's number is cut to its low 16 bits and read as signed, to match the 16-bit
            // probe numbers used as keys: 65537 looks up probe 1.
            probeNo = int16_t(uint16_t(uint32_t(pan.m_nID) & 0xFFFFu));
            shoeSkew = pan.m_fShoeSkew;
            haveProbe = true;
        }
        if (haveProbe) {
            if (auto it = probeById.find(probeNo); it != probeById.end()) {
                const Probe_Information_Map_Rec& pr = h.Offset2.Probe[it->second];
                c.Probe_id = pr.m_szName;
                c.Angle = pr.m_fBeamAngle;
                c.Probe_dilay = pr.m_fShoeDelay;
                beamSkew = pr.m_fBeamSkew;
            }
        }
        // Computed for each takt after the lookups, because it combines the shoe skew of the pan
        // with the angle and beam skew of the probe.
        c.Probe_direction = smerSondyMP2(c.Angle, shoeSkew, beamSkew);
    }
    // Placed after the channel loop because it takes the finished mp as its source.
    fillVMHeaderFromMP(mp, s.Offset4);

    uint64_t total = 0;
    for (size_t k = 0; k < reach; ++k) total += counts[k + 1];
    // Must precede the casts to uint32_t below. Once the total fits, each takt's count and each
    // running sum over the blocks fits too.
    if (total > UINT32_MAX) throw FileFormatError(kNotMP2 + QStringLiteral("soubor má víc záznamů, než program pojme."));

    // A scan without a usable peak skips this block, yet its header is still committed.
    if (total > 0) {
        s.HasPeaks = true;
        s.Suma_Indication = uint32_t(total);
        s.Peak_Channels.resize(n);
        struct Out {
            uint16_t* nStep;
            uint8_t* step;
            uint8_t* amp;
            Position* pos;
        };
        // Indexed directly by the channel byte of a peak. A null entry means the takt has no
        // storage, and the filling pass drops such peaks; byte 0, bytes past the takts and takts
        // without a counted peak stay null.
        std::vector<Out> outs(256, Out{nullptr, nullptr, nullptr, nullptr});
        for (size_t k = 0; k < reach; ++k) {
            const uint32_t cnt = uint32_t(counts[k + 1]);
            if (cnt == 0) continue;
            Peak_Channels_rec& t = s.Peak_Channels[k];
            const int16_t curve = h.Offset3.Channel[k].m_nDACCurvelID;
            initTaktWithData(t, curve);
            if (curve != 0) {
                // The same curve is copied into both DAC records of the takt. A curve number
                // missing from section 4 is not an error: the takt keeps what initTaktWithData
                // gave it.
                if (auto it = dacById.find(int32_t(curve)); it != dacById.end()) {
                    const DAC_Curve_Rec& dac = h.Offset4.DAC[it->second];
                    t.ZapnutaDAC = true;
                    for (Dac_Data_Rec* r : {&t.OR_DAC, &t.RE_DAC}) {
                        r->DAC_Data = true;
                        r->NON_Point = int32_t(dac.Point.size());
                        r->DR_DAC_Data.resize(dac.Point.size());
                        for (size_t i = 0; i < dac.Point.size(); ++i) {
                            r->DR_DAC_Data[i].Hloubka = dac.Point[i].rPosn;
                            r->DR_DAC_Data[i].Gain = dac.Point[i].rGain;
                        }
                    }
                }
            }
        }
        std::vector<uint32_t> perTakt(n);
        for (size_t k = 0; k < reach; ++k) perTakt[k] = uint32_t(counts[k + 1]);
        // Has to come before the pointers in outs are taken, since resizing an array can move it.
        // Nothing may resize Peak_Channels or its arrays after that until the filling is done.
        sizeTaktArrays(s.Peak_Channels, perTakt);
        for (size_t k = 0; k < reach; ++k) {
            Peak_Channels_rec& t = s.Peak_Channels[k];
            if (perTakt[k] > 0)
                outs[k + 1] = Out{t.N_Step.data(), t.Step.data(), t.OR_Amplitude.data(), t.OR_Position.data()};
        }
        // Second pass: every stored peak straight into its takt's arrays, in file order;
        // each block starts where the peaks of the blocks before it end.
        // A block's peaks of a takt fill start..end-1: a file rewritten since the counting
        // pass could bring more of a takt than its arrays hold.
        std::vector<std::array<uint32_t, 256>> start(blocks.size()), end(blocks.size());
        std::array<uint32_t, 256> run{};
        for (size_t b = 0; b < blocks.size(); ++b) {
            // Running sums give each block its own slice of a takt. If blocks 0, 1 and 2 hold 10,
            // 4 and 7 peaks of a takt, they start at 0, 10 and 14 and end at 10, 14 and 21. The
            // slices do not overlap, so the workers write without locks and the result does not
            // depend on which finishes first.
            start[b] = run;
            for (size_t k = 1; k <= reach; ++k) run[k] += uint32_t(bc[b].perChannel[k]);
            end[b] = run;
        }
        const QString zmenen = QStringLiteral("Soubor „%1“ nelze přečíst: během čtení se změnil. "
                                              "Jiný program jej mezitím přepsal.")
                                   .arg(nameMP);
        rastersDone = 0;
        setProgress(Procenta_MP2, 0);
        runBlocks(
            blocks.size(),
            [&](size_t b) {
                const RasterBlock& blk = blocks[b];
                // A private copy, so the worker advances its own positions while `start` stays
                // unchanged.
                std::array<uint32_t, 256> cursor = start[b];
                BulkWindow win(src, kBulkWindow);
                size_t pos = blk.pos0;
                for (uint32_t ra = blk.r0; ra < blk.r1; ++ra) {
                    const uint32_t cnt = le32(win.at(pos, 4));
                    pos += 4;
                    const uint16_t nStep = uint16_t(ra);
                    const uint8_t step = (ra & 1u) ? 0 : 1;
                    for (uint32_t i = 0; i < cnt; ++i, pos += kMP2PeakEntrySize) {
                        const uint8_t* e = win.at(pos, kMP2PeakEntrySize);
                        const Out& o = outs[e[0]];
                        if (o.pos == nullptr || e[2] > 100) continue;
                        const uint32_t j = cursor[e[0]]++;
                        // Tested before the writes, so an excess peak cannot land in the next
                        // block's slice or past the end of the array.
                        if (j >= end[b][e[0]]) throw FileIoError(zmenen);
                        o.nStep[j] = nStep;
                        o.step[j] = step;
                        o.amp[j] = e[2];
                        // The coordinates come from the raw entry: two floats at bytes 8 and 12,
                        // then an unsigned 16-bit value at byte 4. The amplitude is byte 2 and the
                        // channel byte 0.
                        o.pos[j] = Position{double(lef32(e + 8)), double(lef32(e + 12)), double(le16(e + 4))};
                    }
                    rastersDone.fetch_add(1, std::memory_order_relaxed);
                }
                // The counterpart of the check above: fewer peaks than counted would leave
                // unfilled elements in the slice. Bytes without storage never advance their cursor
                // and have equal start and end, so the whole arrays can be compared.
                if (cursor != end[b]) throw FileIoError(zmenen);
            },
            showProgress);
    }
    // The last step, so an exception in either pass skips the commit and the partly filled scan is
    // discarded with `s`.
    commitImportedScan(std::move(s), vm);
}

void UvolniMP2() {
    // Swapping with an empty temporary releases the memory at once; clear() would keep the
    // capacity.
    std::vector<PMPRecord>().swap(PMP_Data);
    std::vector<DMPRecord>().swap(DMP_Data);
}

void CteMP2Parametry() {
    const auto f = mp2FileBytes(samePath());
    PMPRecord m;
    // Parsed into a local record first, so a file that is refused leaves the previous PMP_Data in
    // place.
    cteMP2Parametry(f->data(), f->size(), m);
    PMP_Data.clear();
    PMP_Data.push_back(std::move(m));
}

void CteMP2Data() {
    ui().progressText(QStringLiteral("Čtení dat <FONT color=\"clRed\"> MP 2. </FONT>"));
    ui().pause(300);
    setProgress(Procenta_MP2, 0);
    // Needs CteMP2Parametry to have run for the same file, since the offset of section 20 is taken
    // from PMP_Data. Without a header or a section 20 the file is not opened and DMP_Data keeps
    // its content.
    if (!PMP_Data.empty() && PMP_Data[0].Offset0.dwOffset[19] != 0) {
        // Opened without the range callback of mp2FileBytes, because cteMP2Data reads the peaks
        // directly through the data pointer.
        FileBytes f(samePath(), FileKind{});
        DMPRecord d;
        if (cteMP2Data(f.data(), f.size(), PMP_Data[0], d)) {
            DMP_Data.clear();
            DMP_Data.push_back(std::move(d));
        }
    }
    setProgress(Procenta_MP2, 100);
}

// Opens the file with a callback that parses just the fixed header and returns the byte range of
// the peaks. Code that uses the result must reach that range through BulkSource and BulkWindow, as
// importMP2 and proverMP2 do, and not through data().
std::unique_ptr<FileBytes> mp2FileBytes(const QString& path) {
    return std::make_unique<FileBytes>(path, FileKind{}, kMP2HeaderSize, [](const char* head, size_t n, size_t size) {
        PMPRecord h;
        BinaryReader r(head, n);
        rd(r, h.Offset0.szHeader);
        rd(r, h.Offset0.nVersion);
        rd(r, h.Offset0.Technique);
        for (auto& o : h.Offset0.dwOffset) rd(r, o);
        const size_t off20 = h.Offset0.dwOffset[19];
        // An empty range at the end of the file, for a header without a usable section 20. A bad
        // offset is not reported here; cteMP2Parametry refuses it later with a message.
        if (off20 == 0 || off20 >= size) return std::pair<size_t, size_t>(size, size);
        // The peaks run up to the next section or the end of the file.
        size_t konec = size;
        // Offsets are not necessarily ascending, so the nearest one above off20 is searched for.
        // With section 20 at 5,000 and others at 900, 80,000 and 60,000, the range ends at 60,000.
        for (uint32_t o : h.Offset0.dwOffset)
            if (o > off20 && o < konec) konec = o;
        // The range begins after the 28-byte section header, which checkSection20 reads from
        // memory, and not before kFileStampHeadBytes, so the start of the file stays outside it.
        return std::pair<size_t, size_t>(std::max<size_t>(off20 + 28, size_t(kFileStampHeadBytes)), konec);
    });
}

// Makes the header and raster count checks of the import without storing anything, and throws as
// they do. True means that some raster has entries; their channels and amplitudes are not looked
// at, so a file with nothing but stray peaks also gives true.
bool proverMP2(const QString& path) {
    const auto f = mp2FileBytes(path);
    auto h = std::make_unique<PMPRecord>();
    cteMP2Parametry(f->data(), f->size(), *h);
    const uint32_t off20 = h->Offset0.dwOffset[19];
    if (off20 == 0) return false;
    // The raster counts read with positioned reads, as the import reads them.
    std::vector<RasterBlock> bloky;
    // One part is enough, as the blocks are not used here; just the checks and the peak total
    // matter.
    return layoutSection20(BulkSource{f->data(), f->size(), f->handle(), QFileInfo(path).fileName()}, off20, 1, bloky)
               .peaks > 0;
}

void NactiMP2() {
    const QString path = samePath();
    const auto f = mp2FileBytes(path);
    const qint64 S = qint64(f->size());
    // The splash closes by itself after T.
    const int T = num::Round<int>((long double)S / 11000) + num::Round<int>((long double)S / 19000);
    // What "Přehled dat" later compares with the file on disk: hashed as the import reads
    // the peaks, the rest from the bytes in memory, on the cores while the splash lives.
    ContentHash obsah(qint64(f->size()));
    FileStamp precteno;
    runImportUnderSplash(T, Procenta_MP2, UvolniMP2, [&] {
        importMP2(f->data(), f->size(), aktualniVM(), Scan_Import_Diagnostics, SOUB_MP.CeleJmeno, SOUB_VM.CeleJmeno,
                  f->handle(), &obsah);
        // Has to follow importMP2, which puts the hashes of the peak ranges into obsah. The
        // callback keeps the user interface responding meanwhile.
        precteno = stampOfRead(path, *f, obsah, [](int) { ui().processEvents(); });
    });
    // Stored after the import has returned, so an exception that passes through
    // runImportUnderSplash leaves the earlier stamp in place.
    SOUB_MP.Precteno = std::move(precteno);
}
