' The setup-sheet script: "Merge" copies one vehicle's setup sheet into its
' cache through SetupSheetFile; "Launch" opens the sheet for editing.
'
' The sheet is tab-separated UTF-16 text (with its byte-order mark) under the
' name "<vehicle>.xls":
'   row 1    "Date", "Time", then one heading per set-up item: "Name" for a
'            text, "Name|unit|places" for a number (unit and places optional)
'   rows 2.. a date "yyyy-mm-dd", a time "hh:mm" or "hh:mm:ss" from which the
'            row applies, then the values; an empty cell gives no value
' Numbers are written with a "." whatever the user's locale.
Option Explicit

Sub Merge
    Dim fso, stream, lines, headings, row, cells, i, moment, entry, item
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
            If UBound(cells) >= 1 Then
                moment = ParseMoment(Trim(cells(0)), Trim(cells(1)))
                If Not IsEmpty(moment) Then
                    Set entry = SetupSheetFile.Add(moment)
                    For i = 2 To UBound(cells)
                        If i <= UBound(headings) And Len(cells(i)) > 0 Then AddValue entry, headings(i), cells(i)
                    Next
                End If
            End If
        Next
    End If
    SetupSheetFile.Write
End Sub

Sub Launch
    Dim spreadsheet
    Set spreadsheet = CreateObject("Excel.Application")
    spreadsheet.Visible = True
    spreadsheet.Workbooks.Open SetupSheetFile.ExcelFileName
End Sub

Sub AddValue(entry, heading, text)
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
    If Not IsEmpty(number) Then entry.Add(Trim(parts(0))).SetNumericValue number, unit, places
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

' Days since 30 December 1899 plus the time of day; Empty when unreadable.
Function ParseMoment(dateText, timeText)
    Dim d, t, y, m, day, a, yy, mm, days, seconds
    ParseMoment = Empty
    d = Split(dateText, "-")
    If UBound(d) <> 2 Then Exit Function
    y = ParseNumber(d(0)) : m = ParseNumber(d(1)) : day = ParseNumber(d(2))
    If IsEmpty(y) Or IsEmpty(m) Or IsEmpty(day) Then Exit Function
    If m < 1 Or m > 12 Or day < 1 Or day > 31 Then Exit Function
    a = Int((14 - m) / 12)
    yy = y + 4800 - a
    mm = m + 12 * a - 3
    days = day + Int((153 * mm + 2) / 5) + 365 * yy + Int(yy / 4) - Int(yy / 100) + Int(yy / 400) - 32045
    seconds = 0
    If Len(timeText) > 0 Then
        t = Split(timeText, ":")
        If UBound(t) < 1 Or UBound(t) > 2 Then Exit Function
        seconds = ParseNumber(t(0)) * 3600 + ParseNumber(t(1)) * 60
        If UBound(t) = 2 Then seconds = seconds + ParseNumber(t(2))
    End If
    ' 2415019 is the day number of 30 December 1899.
    ParseMoment = days - 2415019 + seconds / 86400
End Function
