' The setup-sheet script: "Merge" copies one vehicle's setup sheet into its
' cache through SetupSheetFile; "Launch" opens the sheet for editing.
'
' The sheet is tab-separated UTF-16 text (with its byte-order mark) under the
' name "<vehicle>.xls":
'   row 1    "Date", "Time", then one heading per set-up item: "Name" for a
'            text, "Name|unit|places" for a number (unit and places optional)
'   rows 2.. the date and the time of day from which the row applies, then
'            the values; an empty cell gives no value
' Dates are read as this computer writes them (as the program shows a log's
' date, say 5/14/2023) or as yyyy-mm-dd, times as hh:mm or hh:mm:ss or as
' this computer writes them. Numbers are written with a "." whatever the
' user's locale. A row, or a value, that cannot be read is left out and said
' through SetupSheetFile.Skip.
Option Explicit

Sub Merge
    Dim fso, stream, lines, headings, row, cells, i, moment, entry, reason
    If SetupSheetFile.MD5 = SetupSheetFile.ExcelFileMD5 Then Exit Sub
    Set fso = CreateObject("Scripting.FileSystemObject")
    If Not fso.FileExists(SetupSheetFile.ExcelFileName) Then Exit Sub
    Set stream = fso.OpenTextFile(SetupSheetFile.ExcelFileName, 1, False, -1)
    If stream.AtEndOfStream Then
        lines = Array()
    Else
        lines = Split(Replace(stream.ReadAll, vbCr, ""), vbLf)
    End If
    stream.Close
    If UBound(lines) >= 0 Then
        headings = Split(lines(0), vbTab)
        For row = 1 To UBound(lines)
            cells = Split(lines(row), vbTab)
            ' Blank rows are no rows; the sheet numbers its rows from 1, the
            ' headings' row.
            If Len(Trim(Replace(lines(row), vbTab, ""))) > 0 Then
                ReDim Preserve cells(Max(UBound(cells), 1))
                moment = ParseMoment(Trim(cells(0)), Trim(cells(1)), reason)
                If IsEmpty(moment) Then
                    SetupSheetFile.Skip row + 1, reason & "; the row is left out."
                Else
                    Set entry = SetupSheetFile.Add(moment)
                    For i = 2 To UBound(cells)
                        If i <= UBound(headings) And Len(cells(i)) > 0 Then AddValue entry, row + 1, headings(i), cells(i)
                    Next
                End If
            End If
        Next
    End If
    SetupSheetFile.Write
End Sub

Function Max(a, b)
    Max = a
    If b > a Then Max = b
End Function

Sub Launch
    Dim spreadsheet
    Set spreadsheet = CreateObject("Excel.Application")
    spreadsheet.Visible = True
    spreadsheet.Workbooks.Open SetupSheetFile.ExcelFileName
End Sub

Sub AddValue(entry, row, heading, text)
    Dim parts, unit, places, number
    parts = Split(heading, "|")
    If UBound(parts) < 1 Then
        entry.Add(Trim(parts(0))).SetStringValue text
        Exit Sub
    End If
    unit = Trim(parts(1))
    places = 2
    If UBound(parts) >= 2 Then places = Int(ParseNumber(parts(2)))
    number = ParseNumber(text)
    If IsEmpty(number) Then
        SetupSheetFile.Skip row, """" & text & """ under """ & Trim(parts(0)) & """ is not a number; the value is left out."
    Else
        entry.Add(Trim(parts(0))).SetNumericValue number, unit, places
    End If
End Sub

' A number with an optional sign and a "." before its decimals; Empty when
' the text is not one.
Function ParseNumber(text)
    Dim t, i, c, value, scale, negative, digits, seenPoint
    t = Trim(text)
    ParseNumber = Empty
    value = 0
    scale = 1
    digits = 0
    seenPoint = False
    negative = False
    For i = 1 To Len(t)
        c = Mid(t, i, 1)
        If i = 1 And (c = "-" Or c = "+") Then
            negative = (c = "-")
        ElseIf c = "." And Not seenPoint Then
            seenPoint = True
        ElseIf c >= "0" And c <= "9" Then
            digits = digits + 1
            If seenPoint Then
                scale = scale / 10
                value = value + scale * (Asc(c) - 48)
            Else
                value = value * 10 + (Asc(c) - 48)
            End If
        Else
            Exit Function
        End If
    Next
    If digits = 0 Then Exit Function
    If negative Then value = -value
    ParseNumber = value
End Function

' Days since 30 December 1899 plus the time of day; Empty, with the reason,
' when the date or the time cannot be read.
Function ParseMoment(dateText, timeText, reason)
    Dim onDay, atTime
    ParseMoment = Empty
    onDay = ReadDate(dateText)
    If IsEmpty(onDay) Then
        reason = "the date """ & dateText & """ is not a date as " & FormatDateTime(DateSerial(2023, 5, 14), vbShortDate) & " or 2023-05-14"
        Exit Function
    End If
    ' A time written in the date's cell counts when the time's cell is empty.
    If Len(timeText) = 0 Then
        ParseMoment = CDbl(onDay)
        Exit Function
    End If
    atTime = ReadDate(timeText)
    ' Empty reads as 0 here.
    If IsEmpty(atTime) Or CDbl(atTime) < 0 Or CDbl(atTime) >= 1 Then
        reason = "the time """ & timeText & """ is not a time of day"
        Exit Function
    End If
    ParseMoment = Int(CDbl(onDay)) + CDbl(atTime)
End Function

' The text as a date (or a time of day) of this computer's forms or
' yyyy-mm-dd; Empty when it is none.
Function ReadDate(text)
    ReadDate = Empty
    If Len(text) = 0 Then Exit Function
    On Error Resume Next
    ReadDate = CDate(text)
    If Err.Number <> 0 Then ReadDate = Empty
    Err.Clear
End Function
