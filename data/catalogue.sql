-- SPDX-License-Identifier: MIT
-- The model catalogue: one row per switcher model. The console only reads it.
-- Statements end with a semicolon, which therefore appears nowhere else here.
-- ConnectString is the model's reply to the model query, without its line end.
-- AV: 0 audio only, 1 video only, 2 audio and video.
-- Power, FAN, Temp: 1 single-reading panel, 5 five-case panel, other: not supported.
-- DSVP, Time, LimTemp, UBaudrate: 0 no, other yes.
-- Names and replies compare without regard to ASCII case, as the switchers'
-- original catalogue did: "vx-1616av" finds VX-1616AV.
CREATE TABLE Matrix (
  name          TEXT NOT NULL COLLATE NOCASE,
  Series        TEXT NOT NULL COLLATE NOCASE,
  ConnectString TEXT NOT NULL COLLATE NOCASE,
  input         INTEGER NOT NULL,
  output        INTEGER NOT NULL,
  AV            INTEGER NOT NULL,
  Power         INTEGER NOT NULL,
  FAN           INTEGER NOT NULL,
  Temp          INTEGER NOT NULL,
  DSVP          INTEGER NOT NULL,
  Time          INTEGER NOT NULL,
  LimTemp       INTEGER NOT NULL,
  preset        INTEGER NOT NULL,
  UBaudrate     INTEGER NOT NULL
);

INSERT INTO Matrix VALUES
  ('VX-0404A',     'Vertex', 'VX-0404A',   4,   4,   0, 1, 1, 1, 0, 0, 0,  0, 0),
  ('VX-0808V',     'Vertex', 'VX-0808V',   8,   8,   1, 5, 5, 5, 1, 1, 1,  8, 1),
  ('VX-1616AV',    'Vertex', 'VX-1616AV', 16,  16,   2, 5, 5, 5, 1, 1, 1, 16, 1),
  ('VX-1616AV-R',  'Vertex', 'VX-1616AV', 16,  16,   2, 1, 1, 1, 0, 1, 0, 16, 0),
  ('VX-0816AV',    'Vertex', 'VX-0816AV',  8,  16,   2, 0, 0, 0, 0, 0, 0,  0, 0),
  ('CS-3232AV',    'Castra', 'CS-3232AV', 32,  32,   2, 5, 1, 0, 1, 1, 1, 32, 1),
  ('CS-6464V',     'Castra', 'CS-6464V',  64,  64,   1, 1, 5, 5, 1, 0, 1, 32, 1),
  ('CS-128128A',   'Castra', 'CS-128128A', 128, 128, 0, 0, 0, 0, 0, 1, 0, 16, 0),
  ('CS-256256AV',  'Castra', 'CS-256256AV', 256, 256, 2, 5, 5, 5, 1, 1, 1, 32, 1),
  -- More inputs than outputs, panel kinds other than 1 and 5 besides 0, and
  -- DSVP, LimTemp and UBaudrate each set without the others.
  ('VX-1608AV',    'Vertex', 'VX-1608AV', 16,   8,   2, 2, 3, 7, 1, 1, 0,  8, 0),
  ('CS-3204V',     'Castra', 'CS-3204V',  32,   4,   1, 9, 1, 5, 0, 0, 1,  4, 0),
  ('CS-0402A',     'Castra', 'CS-0402A',   4,   2,   0, 5, 4, 1, 0, 1, 0,  2, 1);
