#pragma once
// Polled, non-blocking TCP client for one server connection. Each poll reads at
// most one frame and reports with a negative status code whether a packet is ready.
#include <cstdint>

class CPacket;

// Status codes of the poll and the send operations.
enum {
  DEF_XSOCKEVENT_SOCKETMISMATCH = -121,
  DEF_XSOCKEVENT_ONREAD = -124,        // frame incomplete, poll again
  DEF_XSOCKEVENT_READCOMPLETE = -125,  // a whole frame arrived
  DEF_XSOCKEVENT_SOCKETCLOSED = -127,
  DEF_XSOCKEVENT_SOCKETERROR = -128,
  DEF_XSOCKEVENT_NODATA = -129,
  DEF_XSOCKEVENT_MEMORYERROR = -130,
  DEF_XSOCKEVENT_MSGSIZETOOLARGE = -132,
  DEF_XSOCKEVENT_QUENEFULL = -134,
  DEF_XSOCKEVENT_UNSENTDATASENDBLOCK = -135,
  DEF_XSOCKEVENT_UNSENTDATASENDCOMPLETE = -136,
};

enum {
  DEF_XSOCK_NEWSOCK = 0,
  DEF_XSOCK_NORMALSOCK = 2,
  DEF_XSOCK_SHUTDOWNEDSOCK = 3,
};

enum {
  DEF_XSOCKSTATUS_READINGHEADER = 11,
  DEF_XSOCKSTATUS_READINGBODY = 12,
};

class CMobileSocket {
 public:
  static constexpr uint32_t kNoAnswerPolls = 300;
  static constexpr uint32_t kPingTimeoutPolls = 500;
  static constexpr int kMaxRing = 300;
  static constexpr uint32_t kCloseDrainBytes = 8192;  // read away at most this much on close

  explicit CMobileSocket(int ringSize);
  virtual ~CMobileSocket();
  CMobileSocket(const CMobileSocket&) = delete;
  CMobileSocket& operator=(const CMobileSocket&) = delete;

  int InitBufferSize(unsigned capacity);
  int InitWinsock();
  void TermWinsock() {}

  int Connect(const char* address, int port);
  int OnSocketEvent() { return OnRead(); }
  int OnRead();
  CPacket* GetRcvDataPointer() const { return m_pRcvPacket; }
  int OnSendMsg(CPacket* packet);
  int OnSendMsg2(CPacket* packet);
  int CloseConn();

  bool ConnectionCheck() const { return m_bConnectionOK != 0; }
  void ConnectionOK() { m_bConnectionOK = 1; }
  int GetSocket() const { return m_nSock; }
  int GetPeerAddress(char*) { return 0; }
  int Listen(int) { return 1; }
  int Accept(CMobileSocket*) { return 1; }

  int RegisterUnsentData(const char* bytes, int n);
  int OnSend(const char* bytes, int n, bool queueWhenBusy);
  int SendForInternalUse(const char* bytes, int n);
  int OnSendUnsentData();

  // Readable state for scenes and tests.
  uint8_t GetStatus() const { return m_nStatus; }
  uint8_t GetReadState() const { return m_nReadState; }
  uint16_t GetPort() const { return static_cast<uint16_t>(m_nPort); }
  const char* GetAddress() const { return m_pAddr; }
  bool HasUnsentData() const { return m_pUnsentData[m_sHead] != nullptr; }
  // Names the open connection: a new number each time it opens, 0 while it is down.
  unsigned LinkId() const { return m_nStatus == DEF_XSOCK_NORMALSOCK ? m_nOpens : 0; }

  uint32_t m_nWaitCnt = 0;
  uint8_t m_bNoAnswer = 0;
  uint8_t m_bClosedByUser = 0;
  uint8_t m_bConnectionOK = 0;
  uint8_t m_nStatus = DEF_XSOCK_NEWSOCK;
  uint8_t m_nReadState = DEF_XSOCKSTATUS_READINGHEADER;
  uint32_t m_nPingCnt = 0;

 private:
  int Open(const char* address, int port);
  void ResetRead();
  void ClearRing();
  void DropConnection();
  int ReadHeader();
  int ReadBody();
  // One system send; >0 bytes sent, 0 when the socket would block, -1 on a hard error.
  int SendChunk(const char* bytes, int n);

  int m_nSock = -1;
  unsigned m_nOpens = 0;
  uint32_t m_dwTotalReadSize = 2;  // bytes the current state still needs
  uint32_t m_dwReadSize = 0;       // bytes of the current frame already in the buffer
  char m_pAddr[16] = {};
  int m_nPort = 0;
  char* m_pRcvBuffer = nullptr;
  char* m_pSndBuffer = nullptr;  // allocated with the first; unused
  uint32_t m_dwBufferSize = 0;
  char* m_pUnsentData[kMaxRing] = {};
  int m_nUnsentSize[kMaxRing] = {};
  int m_nUnsentOffset[kMaxRing] = {};
  int16_t m_sHead = 0;
  int16_t m_sTail = 0;
  int m_nRingSize = kMaxRing;
  CPacket* m_pRcvPacket = nullptr;
};
