-- The planner database: one table of appointments. Dates are ISO text
-- (yyyy-MM-dd); TagVariant, the row's identity, is the ISO date-time the row was added.
CREATE TABLE Appoint (
    TagVariant TEXT,
    "Date" TEXT,
    BeginTime TEXT,
    EndTime TEXT,
    "Desc" TEXT,
    StyleSet TEXT
);
CREATE INDEX AppointByDate ON Appoint("Date");
CREATE INDEX AppointByTag ON Appoint(TagVariant);
-- The day marks read dates and style sets from this index alone.
CREATE INDEX AppointMarks ON Appoint("Date", StyleSet);
-- The rows whose date is in another form than yyyy-MM-dd (written by another
-- tool or an older file), read through this index without a look at the others.
CREATE INDEX AppointOtherDates ON Appoint("Date")
    WHERE NOT ("Date" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]');
