#pragma once
// MICROPLUS II scan files (*.SCN): the 596-byte header with its table of section
// offsets, the parameter sections, section 20 with the peaks of every raster, and the
// import into the current data set.
//
// The readers fill the raw records PMP_Data and DMP_Data (the settings viewer and the
// noise evaluation use them). The import converts section 20 straight from the file
// bytes into temporaries and commits them only when the whole file was accepted.
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ScanImportDiagnostics.h"

struct VM_Rec;

constexpr size_t kMP2HeaderSize = 596;
constexpr size_t kMP2PeakEntrySize = 32;
// More channels than a peak's one-byte channel number can reach are refused.
constexpr int kMP2MaxChannels = 1024;

struct File_Header_Rec {
    std::array<uint8_t, 508> szHeader{};
    int32_t nVersion = 0;
    uint32_t Technique = 0;
    std::array<uint32_t, 20> dwOffset{};  // dwOffset1..dwOffset20; 0 = section absent
};

struct System_Information_Rec {  // section 1
    int16_t m_Version = 0;
    uint8_t m_bDefined = 0;
    float m_fCompVel = 0, m_fShearVel = 0, m_fCouplantVel = 0, m_fDiscriminator = 0;
    int16_t m_nHT = 0, m_nPrf = 0;
};

struct Probe_Information_Map_Rec {
    int16_t m_sVersion = 0;
    uint8_t m_bDefined = 0;
    int16_t m_nID = 0;
    QString m_szName, m_szDesc;
    uint16_t m_probeType = 0;
    float m_fFreq = 0, m_fBeamAngle = 0, m_fBeamSkew = 0;
    uint16_t m_CrystalShape = 0;
    float m_fMajorAxisLength = 0, m_fMinorrAxisLength = 0;
    float m_fShoeDelay = 0;
};

struct Probe_Information_Rec {  // section 2
    uint32_t INumProbes = 0;
    std::vector<Probe_Information_Map_Rec> Probe;
};

struct Gates_Rec {
    int16_t m_sVersion = 0;
    uint8_t m_bDefined = 0;
    int16_t m_nID = 0;
    uint8_t m_bEnabled = 0, m_bWRTAbs = 0;
    uint16_t m_DispleyMode = 0;
    float m_fStart = 0, m_fWidth = 0;
    uint16_t m_gateType = 0;
    uint32_t m_IParameter = 0;
    int16_t m_nControl = 0, m_nThreshold = 0;
};

struct Channel_Map_Rec {
    int16_t m_sVersion = 0;
    uint8_t m_bDefined = 0;
    int16_t m_nID = 0;
    uint8_t m_bEnabled = 0;
    uint16_t m_ChanType = 0;
    uint32_t m_dwChanSubType = 0;
    int16_t m_nTxProbeID = 0, m_nRxProbeID = 0;
    float m_fGain = 0, m_fVoltage = 0, m_fPulseWidth = 0, m_fHPF = 0, m_fLPF = 0;
    uint16_t m_rectifyType = 0;
    float m_fRFF = 0, m_fPRFHz = 0;
    int16_t m_nDACCurvelID = 0;
    float m_fDigFreq = 0;
    uint8_t m_cDACTrigger = 0;
    float m_fDACGain = 0;
    float m_fVelocity = 0;
    uint16_t m_wFlags = 0;
    int32_t m_nNumAvg = 0;
    uint16_t m_AvgType = 0, m_gateUnits = 0;
    int32_t nGates = 0;
    std::vector<Gates_Rec> Gates;
};

struct Channel_Gate_Rec {  // section 3, sorted by m_nID after reading
    int32_t INumChannels = 0;
    std::vector<Channel_Map_Rec> Channel;
};

struct DAC_Point_Rec {
    float rPosn = 0, rGain = 0;
};

struct DAC_Curve_Rec {
    int16_t m_sVersion = 0;
    int32_t m_nID = 0;
    float m_fFreq = 0, m_fVelocity = 0;
    uint16_t m_Type = 0, m_DACUnits = 0;
    int32_t m_nNumPoints = 0;
    std::vector<DAC_Point_Rec> Point;
};

struct DAC_Block_Rec {  // section 4
    int32_t INumDACs = 0;
    std::vector<DAC_Curve_Rec> DAC;
};

struct Probe_Pan_Rec {
    int16_t m_sVersion = 0;
    int32_t m_nID = 0;
    int16_t m_nConn = 0;
    float m_fOffsetX = 0, m_fOffsetY = 0, m_fShoeSkew = 0;
    float probe_direction = 0;  // not in the file
};

struct Probe_Pan_Information_Rec {  // section 5
    int16_t m_Version = 0;
    uint8_t m_bDefined = 0, m_bChannelMapped = 0;
    int16_t m_nRefAxis = 0;
    float m_fAngle = 0;
    int16_t nNumProbes = 0;
    std::vector<Probe_Pan_Rec> Pan;
};

struct Scanner_Rec {
    int16_t m_sVersion = 0;
    uint8_t m_bDefined = 0;
    int16_t m_nEncoder = 0;
    uint8_t m_bEnabled = 0;
    QString m_szName;
    uint8_t m_bDiff = 0, m_bEncSense = 0, m_bLimits = 0;
    uint16_t m_cDrive = 0;
    int16_t m_nLinearState = 0;
    uint16_t m_units = 0;  // 5 = degrees
    float m_fVelocity = 0, m_fAccel = 0, m_fStall = 0, m_fMinPos = 0, m_fMaxPos = 0, m_fScale = 0;
    int32_t m_lCounts = 0, m_lDistance = 0, m_IP = 0, m_II = 0, m_ID = 0;
    int32_t m_IDir = 0;      // versions 2 and 3
    uint8_t m_fPosnHold = 0;  // version 3
};

struct Scaner_Axis_Information_Rec {  // section 6
    int16_t m_Version = 0;
    uint8_t m_bDefined = 0;
    QString m_szName;
    int16_t nNumAxes = 0;
    std::vector<Scanner_Rec> Axis;
};

struct Scan_Rec {
    int16_t m_sVersion = 0;
    uint8_t m_bDefined = 0, m_bPositionStamped = 0;
    float m_fStart = 0, m_fEnd = 0, m_fStepSize = 0;
    int32_t m_nAxisNumber = 0;
};

struct Scan_Scan_Axis_Information_Rec {  // section 7
    int16_t m_Version = 0;
    uint8_t m_bDefined = 0, m_bSlowAxisEnable = 0;
    int32_t m_nSlowAxisNumber = 0, m_nFastAxisNumber = 0;
    int16_t Nic1 = 0, Nic2 = 0;
    uint8_t m_bTriggerOnPosn = 0;
    uint16_t m_DataCollectionDir = 0;  // 0 or 1 one direction, otherwise both
    int16_t nNumAxes = 0;
    std::vector<Scan_Rec> Axis;
};

struct Report_Rec {  // section 8
    int16_t m_Version = 0;
    uint8_t m_bDefined = 0;
    QString m_szDate, m_szCalib, m_szClient, m_szContract, m_szDatum, m_szDimensions, m_szDrwing,
        m_szEquipment, m_szItem, m_szLocation, m_szMaterial, m_szOperator, m_szProbe, m_szProcedure,
        m_szProcessing, m_szReportNum, m_szScanArea, m_szScanInfo, m_szScanner, m_szNomThick, m_szWeldNum,
        m_szComment;
};

struct Geometry_Rec {  // section 9
    int16_t m_Version = 0;
    uint8_t m_bDefined = 0, m_bPartDefined = 0;
    uint16_t m_geomType = 0;
    float m_fPlateThickness = 0, m_fPlateWeldPosition = 0;
    int32_t m_nPlateWeldAxisNum = 0;
    uint16_t m_woPlateWeld = 0;
    float m_fCylinderInnerRadius = 0, m_fCylinderOutRadius = 0, m_fCylinderThickness = 0, m_fCylinderWeldPosn = 0;
    uint16_t m_woCylinderWeld = 0;
    int32_t m_nCylinderHoopAxis = 0, m_nCylinderAxialAxis = 0;
    float m_fCapWidth = 0, m_fRootWidth = 0;
};

struct Colour_Rec {
    float rValue = 0;
    uint8_t bBlue = 0, bGreen = 0, bRed = 0;
};

// Sections 11 to 14 share this layout.
struct Colour_Table_Rec {
    int16_t nNumColours = 0;
    std::vector<Colour_Rec> Colour;
};
using Deapth_Colour_Table_Rec = Colour_Table_Rec;
using Amplitude_Colour_Table_Rec = Colour_Table_Rec;
using Channel_Colour_Table_Rec = Colour_Table_Rec;
using Probe_Type_Colour_Table_Rec = Colour_Table_Rec;

struct Defect_Rec {
    int16_t m_sVersion = 0;
    uint8_t m_fDefined = 0;
    int16_t m_nChan = 0, m_nAmp = 0;
    float m_rPosn = 0, m_rLen = 0;
    uint8_t m_Type = 0, m_Judgement = 0;
    QString m_szComment;
};

struct Defect_List_Rec {  // section 16
    int32_t nNumDefects = 0;
    std::vector<Defect_Rec> Defect;
};

struct Marker_Rec {
    int16_t m_sVersion = 0;
    uint8_t m_fDefined = 0;
    float m_rxPix = 0, m_ryPix = 0, m_rxUnit = 0, m_ryUnit = 0;
    QString m_szComment;
    uint32_t dwSpare1 = 0, dwSpare2 = 0, dwSpare3 = 0;
    uint8_t bSpare1 = 0, bSpare2 = 0, bSpare3 = 0;
};

struct Markers_Rec {  // section 17
    int32_t nNumMarkers = 0;
    std::vector<Marker_Rec> Marker;
};

struct AScan_Data_MP2_Rec {};  // section 19, never read

struct PMPRecord {
    File_Header_Rec Offset0;
    System_Information_Rec Offset1;
    Probe_Information_Rec Offset2;
    Channel_Gate_Rec Offset3;
    DAC_Block_Rec Offset4;
    Probe_Pan_Information_Rec Offset5;
    Scaner_Axis_Information_Rec Offset6;
    Scan_Scan_Axis_Information_Rec Offset7;
    Report_Rec Offset8;
    Geometry_Rec Offset9;
    Deapth_Colour_Table_Rec Offset11;
    Amplitude_Colour_Table_Rec Offset12;
    Channel_Colour_Table_Rec Offset13;
    Probe_Type_Colour_Table_Rec Offset14;
    Defect_List_Rec Offset16;
    Markers_Rec Offset17;
};

struct Basic_Rec {
    float rMinX = 0, rMaxX = 0, rStepX = 0, rMinY = 0, rMaxY = 0, rStepY = 0;
    uint32_t dwRasters = 0;
};

// One recorded peak, 32 bytes as in the file.
struct PeakEntry_Rec {
    uint8_t nChanlD = 0;  // takt index + 1
    uint8_t bFlags = 0;
    uint8_t bAmp = 0;
    uint8_t Nic = 0;
    uint16_t wRange = 0;  // depth
    uint16_t Nic1 = 0;
    float rRawX = 0, rRawY = 0;
    float rRealX = 0, rRealY = 0, rRealZ = 0;
    uint32_t dwAscan = 0;
};
static_assert(sizeof(PeakEntry_Rec) == kMP2PeakEntrySize);

struct Pulse_Echo_Data_MP2_Rec {  // section 20
    Basic_Rec Basic;
    std::vector<uint32_t> dwPeaks;
    std::vector<std::vector<PeakEntry_Rec>> PeakEntry;
    uint32_t Suma_indication = 0;
};

struct DMPRecord {
    Pulse_Echo_Data_MP2_Rec Offset20;
};

extern std::vector<PMPRecord> PMP_Data;
extern std::vector<DMPRecord> DMP_Data;
extern uint8_t Procenta_MP2;  // progress of the current phase, %

// Probe direction of a takt from its beam angle and the two skews (degrees).
uint8_t smerSondyMP2(float angle, float shoeSkew, float beamSkew);

// ---------------------------------------------------------------- operations

// Reads the header and the parameter sections of the file SOUB_MP into PMP_Data.
void CteMP2Parametry();
// Reads section 20 of the file SOUB_MP into DMP_Data (needs PMP_Data).
void CteMP2Data();
// Imports the file SOUB_MP into the current data set.
void NactiMP2();
// Empties PMP_Data and DMP_Data.
void UvolniMP2();

// The checks of the file at `path` that the import would make before converting
// anything: the header and section table, and section 20's raster counts against the
// file size (the peaks themselves are not read). Throws as the import would; false when
// the file records no peak at all. Nothing is stored.
bool proverMP2(const QString& path);

// A scan's bytes as the import takes them: all but the peaks of section 20, which the
// import reads with positioned reads through handle(), so that the file does not take
// memory beside the data set being built. The first megabyte is always read whole (what
// the stamp of the open scan hashes).
class FileBytes;
std::unique_ptr<FileBytes> mp2FileBytes(const QString& path);

// Cores on a byte buffer. All throw FileFormatError with a Czech message for bytes
// that cannot be a MICROPLUS II scan.
void cteMP2Parametry(const char* data, size_t size, PMPRecord& out);
// False when the file has no section 20 (out untouched).
bool cteMP2Data(const char* data, size_t size, const PMPRecord& header, DMPRecord& out);
// The import of a whole file's bytes into `vm`; `vm` is changed only when the bytes
// were accepted. With bulkFd (an open descriptor of the same file) the peak section is
// read with positioned reads instead of through `data` (see mp2FileBytes). With `hashed`,
// the rasters' bytes go into that whole-content hash as they are read.
class ContentHash;
void importMP2(const char* data, size_t size, VM_Rec& vm, ScanImportDiagnostics& diag,
               const QString& nameMP = QString(), const QString& nameVM = QString(), int bulkFd = -1,
               ContentHash* hashed = nullptr);
